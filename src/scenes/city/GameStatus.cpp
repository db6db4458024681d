#include "scenes/city/GameStatus.h"

#include <algorithm>
#include <cmath>

#include "missions/GameManager.h"
#include "vehicles/FlyingBusFunctions.h"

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
  RegisterStatusReporter([](Engine&) {
    const GameManager* manager = GameManager::instance;
    StatusReport report = GameStatusOf(manager);
    // Where the bus is in its transformation: ground, take-off, air or landing.
    if (manager && manager->BusPlayer) {
      if (auto* bus = manager->BusPlayer->GetComponentInChildren<FlyingBusFunctions>(true))
        report.extra.emplace_back("bus", FlyingBusFunctions::StateName(bus->state()));
    }
    return report;
  });
}

}  // namespace rb
