#pragma once
// The checkpoint where the player changes vehicle (see CheckpointTrigger.h).

#include "missions/CheckpointTrigger.h"

namespace rb {

class VehiclesSwitcher : public CheckpointTrigger {};

}  // namespace rb
