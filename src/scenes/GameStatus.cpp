#include "scenes/GameStatus.h"

#include <algorithm>
#include <cmath>

#include "missions/GameManager.h"

namespace rb {

StatusReport GameStatusOf(const GameManager* manager) {
  StatusReport report;
  if (!manager) return report;
  report.phase = MissionPhaseName(manager->phase());
  report.reason = manager->loseReason();
  // The HUD bar empties only at 0, so a sliver of health left shows as 1.
  report.health = static_cast<int>(std::ceil(std::max(0.0f, manager->PlayerHealth)));
  if (manager->hasTimeLimit()) report.timeLeft = std::max(0.0f, manager->TimeSlice);
  report.kills = manager->MissionKills;
  report.cash = manager->shownCash();
  return report;
}

void RegisterGameStatusReporter() {
  RegisterStatusReporter([](Engine&) { return GameStatusOf(GameManager::instance); });
}

}  // namespace rb
