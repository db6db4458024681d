#pragma once
// Runs the app in-process on a small build list, the way main does, and keeps
// its exit code and both streams.

#include <sstream>
#include <string>
#include <vector>

#include "platform/app/App.h"

namespace rb::testing_support {

struct AppResult {
  int code = -1;
  std::string out, err;

  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string LastLine() const {
    auto lines = OutLines();
    return lines.empty() ? std::string() : lines.back();
  }
};

inline AppResult RunAppWith(std::vector<std::string> args, std::vector<SceneDefinition> buildList) {
  args.insert(args.begin(), "rotorbus");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  AppResult r;
  r.code = RunApp(static_cast<int>(argv.size()), argv.data(), std::move(buildList), out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace rb::testing_support
