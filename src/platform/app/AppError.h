#pragma once
// A reason to stop before or during a run, with the process exit code the app
// returns for it (2: bad command line, script or data folder; 1: a script step
// that could not be carried out).

#include <stdexcept>
#include <string>

namespace rb {

class AppError : public std::runtime_error {
 public:
  AppError(const std::string& message, int exitCode) : std::runtime_error(message), exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

}  // namespace rb
