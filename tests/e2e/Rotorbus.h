#pragma once
// Starts the rotorbus binary with arguments (no shell), waits for it and keeps
// its exit code and what it printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/TestFolder.h"

namespace rb::testing_support {

struct Finished {
  int code = -1;  // exit code; -1 when it did not exit normally
  std::string out, err;

  std::string LastLine() const {
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  }
};

// Runs the program args[0] with the rest as its arguments, with these
// changes to its environment: "NAME=value" sets a variable, "NAME" alone
// removes it.
inline Finished RunProgram(std::vector<std::string> all, const std::vector<std::string>& environment = {}) {
  TestFolder streams;
  std::string outPath = streams / "out", errPath = streams / "err";
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& change : environment) {
      size_t eq = change.find('=');
      if (eq == std::string::npos)
        unsetenv(change.c_str());
      else
        setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
    }
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Finished f;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) f.code = WEXITSTATUS(status);
  f.out = ReadFile(outPath);
  f.err = ReadFile(errPath);
  return f;
}

inline Finished RunRotorbus(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
  std::vector<std::string> all = {ROTORBUS_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(all, environment);
}

}  // namespace rb::testing_support
