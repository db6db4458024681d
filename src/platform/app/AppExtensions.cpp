#include "platform/app/AppExtensions.h"

namespace rb {

namespace {

struct Registry {
  std::vector<AppOption> options;
  std::vector<RunMode> modes;
  std::vector<std::function<void(RunSession&)>> setups;
  StatusReporter reporter;
};

Registry& Get() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterAppOption(AppOption option) { Get().options.push_back(std::move(option)); }
void RegisterRunMode(RunMode mode) { Get().modes.push_back(std::move(mode)); }
void RegisterSessionSetup(std::function<void(RunSession&)> setup) { Get().setups.push_back(std::move(setup)); }

void RegisterStatusReporter(StatusReporter reporter) { Get().reporter = std::move(reporter); }
const StatusReporter& RegisteredStatusReporter() { return Get().reporter; }

const std::vector<AppOption>& RegisteredAppOptions() { return Get().options; }
const std::vector<RunMode>& RegisteredRunModes() { return Get().modes; }
const std::vector<std::function<void(RunSession&)>>& RegisteredSessionSetups() { return Get().setups; }

void ClearAppExtensions() { Get() = Registry{}; }

}  // namespace rb
