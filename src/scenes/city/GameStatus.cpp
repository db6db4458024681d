/*
 * Gathers the mission's state into a MissionStatus and turns that into the named text fields of
 * the app's status line. RegisterGameStatusReporter installs a function that runs both steps,
 * GameStatusOf and then MissionStatusFields, at each report. Optional values that were never
 * filled in stay empty through the first step and become "-" in the second.
 */
#include "scenes/city/GameStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "missions/GameManager.h"
#include "platform/app/StatusLine.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/FlyingBusFunctions.h"
#include "vehicles/PlayerVehicle.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"

namespace rb {

namespace {

std::string Int(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

// Rounds to one decimal, so 12.34 reads "12.3"; an empty value reads "-", which keeps "no time
// limit" apart from "0.0".
std::string Seconds(const std::optional<float>& v) {
  if (!v) return "-";
  // A timer that ran a hair past zero reads 0.0, not -0.0.
  double s = std::max(0.0, static_cast<double>(*v));
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

}  // namespace

// Copies values out, so the result stays usable after the manager is gone. Without an active
// player the vehicle, bus and rockets stay unset.
MissionStatus GameStatusOf(const GameManager* manager) {
  MissionStatus status;
  if (!manager) return status;
  status.phase = MissionPhaseName(manager->phase());
  status.reason = manager->loseReason();
  // The HUD bar empties only at 0, so a sliver of health left shows as 1.
  status.health = static_cast<int>(std::ceil(std::max(0.0f, manager->PlayerHealth)));
  if (manager->hasTimeLimit()) status.timeLeft = std::max(0.0f, manager->TimeSlice);
  status.kills = manager->MissionKills;
  status.cash = manager->shownCash();
  // The vehicle the player is in, and with the bus where it is in its
  // transformation and the rockets it has left.
  if (GameObject* player = manager->activePlayer.get()) {
    if (auto* vehicle = player->GetComponent<PlayerVehicle>()) status.vehicle = PlayerVehicle::KindName(vehicle->kind);
    if (auto* body = player->GetComponent<Rigidbody>()) status.speed = Length(body->velocity());
    if (auto* bus = player->GetComponentInChildren<FlyingBusFunctions>(true)) {
      status.bus = FlyingBusFunctions::StateName(bus->state());
      if (WeaponController* rockets = bus->RocketLauncherController.get())
        if (WeaponLauncher* launcher = rockets->GetCurrentWeapon()) status.rockets = launcher->Ammo;
    }
  }
  return status;
}

StatusFields MissionStatusFields(const MissionStatus& status) {
  StatusFields fields = {{"phase", status.phase},        {"reason", QuotedStatusValue(status.reason)},
                         {"health", Int(status.health)}, {"time_left", Seconds(status.timeLeft)},
                         {"kills", Int(status.kills)},   {"cash", Int(status.cash)}};
  // The first six fields are there in every report; these follow only with a vehicle, so a reader
  // must look them up by name, not by position.
  if (!status.vehicle.empty()) {
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(status.speed));
    fields.emplace_back("vehicle", status.vehicle);
    if (!status.bus.empty()) fields.emplace_back("bus", status.bus);
    fields.emplace_back("speed", speed);
    if (status.rockets) fields.emplace_back("rockets", Int(status.rockets));
  }
  return fields;
}

void RegisterGameStatusReporter() {
  // The manager is looked up at each report, not at registration, so a gameplay scene built later
  // is picked up.
  RegisterStatusReporter([](Engine&) { return MissionStatusFields(GameStatusOf(GameManager::instance)); });
}

}  // namespace rb
