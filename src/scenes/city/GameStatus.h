#pragma once
// What the run status line says about the mission: read from the game
// manager of the gameplay scene; outside it, phase None and "-" elsewhere.
//   ... phase=Playing reason="" health=4000 time_left=- kills=0 cash=0 vehicle=bus bus=ground speed=12.5 rockets=4

#include <optional>
#include <string>

#include "platform/app/AppExtensions.h"

namespace rb {

class GameManager;

struct MissionStatus {
  std::string phase = "None";  // LevelStart|Playing|Paused|Won|Lost|Loading|None
  std::string reason;          // why the mission was lost, "" otherwise
  std::optional<int> health;
  std::optional<float> timeLeft;  // seconds; empty when there is no time limit
  std::optional<int> kills;
  std::optional<int> cash;
  std::string vehicle;         // "bus", "truck" or "plane": what the player is in; "" without one
  std::string bus;             // where the bus is in its transformation, while the bus is driven
  float speed = 0.0f;          // the vehicle's, in units per second
  std::optional<int> rockets;  // left in the bus's rocket launcher, while the bus is driven
};

// The status of this game manager's mission (null: no mission is running).
MissionStatus GameStatusOf(const GameManager* manager);
// The fields of the status line: time_left with one decimal, "-" for what
// does not apply, the reason quoted; vehicle, bus, speed and rockets only
// when there is a vehicle (bus and rockets: the bus).
StatusFields MissionStatusFields(const MissionStatus& status);
// Registers the reporter that the app's status line uses.
void RegisterGameStatusReporter();

}  // namespace rb
