#pragma once
// The checkpoint where the passengers are dropped off (see CheckpointTrigger.h).

#include "missions/CheckpointTrigger.h"

namespace rb {

class DropOffPassengers : public CheckpointTrigger {};

}  // namespace rb
