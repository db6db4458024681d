#pragma once
// The checkpoint where the plane's load is dropped off (see CheckpointTrigger.h).

#include "missions/CheckpointTrigger.h"

namespace rb {

class DropOffPlane : public CheckpointTrigger {};

}  // namespace rb
