#pragma once
// On the game manager's object: the vehicles a mission gives the player and
// which of them the player is in. When the mission wakes, the game manager's
// BusPlayer (the vehicle the mission starts in) is handed to the player and
// every other vehicle parks where the scene put it, waiting. A switch parks
// the vehicle in use and hands the player the other one: the game manager's
// active player, its lose reason and its camera effect follow, and health,
// time and kills carry on.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "vehicles/PlayerVehicle.h"

namespace rb {

class GameManager;

class VehicleRoster : public Component {
 public:
  std::vector<Ref<PlayerVehicle>> Vehicles;

  // The roster of the running mission, or null.
  static VehicleRoster* Current();

  void Awake() override;

  PlayerVehicle* Find(PlayerVehicle::Kind kind) const;
  // The vehicle the player is in.
  PlayerVehicle* active() const;
  // Parks the vehicle in use and hands the player `kind`, moved to
  // `waitingAt` first when given and not already there. Nothing happens when
  // the mission has no such vehicle or the player is in it already.
  void SwitchTo(PlayerVehicle::Kind kind, const GameObject* waitingAt);
  int switches() const { return switches_; }

 private:
  void HandOver(GameManager& gm, PlayerVehicle& vehicle);
  int switches_ = 0;
};

}  // namespace rb
