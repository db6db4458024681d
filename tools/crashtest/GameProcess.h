#pragma once
// One run of the game binary on a data folder, killed with SIGKILL at a
// chosen moment or left to finish.

#include <string>
#include <vector>

namespace rb::crashtest {

enum class KillAt {
  Never,      // let it finish
  Random,     // a uniform moment within the run's usual length
  NearWrite,  // a moment just after the preference store's log is first written
};

struct RunResult {
  bool killed = false;  // SIGKILL ended it (rather than its own exit)
  int exitCode = -1;    // when it exited
  std::string err;      // what it wrote to stderr
};

// Runs game with args and --data-dir folder. delayMicros is how long after
// the start (Random) or after the first write (NearWrite) the kill comes.
RunResult RunGame(const std::string& game, std::vector<std::string> args, const std::string& folder, KillAt when,
                  long delayMicros);

}  // namespace rb::crashtest
