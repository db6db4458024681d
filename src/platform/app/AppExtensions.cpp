/*
 * Keeps what the game registers in one process-wide registry and hands it back by reference to the
 * code that parses the command line and runs sessions. The lists grow in registration order, while
 * the status reporter and the quality level are single slots that a later call overwrites. A
 * separate slot carries a requested exit code from game code to the run session, which empties it
 * as it reads.
 */
#include "platform/app/AppExtensions.h"

#include <utility>

namespace rb {

namespace {

struct Registry {
  std::vector<AppOption> options;
  std::vector<RunMode> modes;
  std::vector<std::function<void(RunSession&)>> preludes;
  std::vector<std::function<void(RunSession&)>> setups;
  StatusReporter reporter;
  std::function<int()> qualityLevel;
};

// Built on the first call, so registering works even from another file's static initialiser.
Registry& Get() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterAppOption(AppOption option) { Get().options.push_back(std::move(option)); }
void RegisterRunMode(RunMode mode) { Get().modes.push_back(std::move(mode)); }
void RegisterSessionPrelude(std::function<void(RunSession&)> prelude) { Get().preludes.push_back(std::move(prelude)); }
void RegisterSessionSetup(std::function<void(RunSession&)> setup) { Get().setups.push_back(std::move(setup)); }

void RegisterStatusReporter(StatusReporter reporter) { Get().reporter = std::move(reporter); }
const StatusReporter& RegisteredStatusReporter() { return Get().reporter; }
void RegisterQualityLevel(std::function<int()> level) { Get().qualityLevel = std::move(level); }
const std::function<int()>& RegisteredQualityLevel() { return Get().qualityLevel; }

const std::vector<AppOption>& RegisteredAppOptions() { return Get().options; }
const std::vector<RunMode>& RegisteredRunModes() { return Get().modes; }
const std::vector<std::function<void(RunSession&)>>& RegisteredSessionPreludes() { return Get().preludes; }
const std::vector<std::function<void(RunSession&)>>& RegisteredSessionSetups() { return Get().setups; }

namespace {
std::optional<int>& HeadlessRunEnd() {
  static std::optional<int> code;
  return code;
}
}  // namespace

// The first request wins: after calls with 2 and then 1, the run session takes 2.
void EndHeadlessRun(int exitCode) {
  if (!HeadlessRunEnd()) HeadlessRunEnd() = exitCode;
}

// Reads and clears in one step, so a code is acted on once; RunSession::Start also calls it to
// drop a leftover before its scene loads.
std::optional<int> TakeHeadlessRunEnd() { return std::exchange(HeadlessRunEnd(), std::nullopt); }

void ClearAppExtensions() { Get() = Registry{}; }

}  // namespace rb
