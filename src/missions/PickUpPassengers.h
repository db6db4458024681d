#pragma once
// The checkpoint where the passengers are picked up (see CheckpointTrigger.h).

#include "missions/CheckpointTrigger.h"

namespace rb {

class PickUpPassengers : public CheckpointTrigger {};

}  // namespace rb
