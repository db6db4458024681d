// Fuzz target: the command line with every option the game registers. The
// bytes are the arguments, split at NUL bytes. Whatever they are, the
// parse ends in options, help (exit 0) or one message naming what is wrong
// (exit 2), never a crash.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "bot/AutoplayMode.h"
#include "platform/app/CommandLine.h"
#include "scenes/GameExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    rb::RegisterGameExtensions();
    rb::RegisterAutoplay();
    return true;
  }();
  (void)registered;
  std::vector<std::string> args = {"rotorbus"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  rb::ParsedCommandLine parsed = rb::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
  if (parsed.exitCode && *parsed.exitCode != 0 && *parsed.exitCode != 2) __builtin_trap();
  if (parsed.exitCode == 2 && err.str().rfind("rotorbus: ", 0) != 0) __builtin_trap();
  return 0;
}
