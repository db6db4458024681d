#pragma once
// The checkpoint where the player changes vehicle (see CheckpointTrigger.h).
// Behind the fader the player leaves the vehicle they came in (it parks where
// it stands) for `Vehicle`, which waits at `VehicleAt` beside the trigger:
// its camera, controls and weapons take over, health and time carry on.
// Without a Vehicle the stage changes nothing but the stage.

#include <optional>

#include "missions/CheckpointTrigger.h"
#include "platform/core/Ref.h"
#include "vehicles/PlayerVehicle.h"

namespace rb {

class VehiclesSwitcher : public CheckpointTrigger {
 public:
  std::optional<PlayerVehicle::Kind> Vehicle;
  Ref<GameObject> VehicleAt;

 protected:
  void BeforeStageChange() override;
};

}  // namespace rb
