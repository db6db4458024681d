#pragma once
// The sports ground in the north-west: a pitch between two stands, four
// floodlight masts at its corners, open to the streets at both ends. The
// pitch is the biggest open ground in the city, where the big fights are.

#include "platform/core/Transform.h"

namespace rb {

void BuildSportsGround(Transform& ground);

}  // namespace rb
