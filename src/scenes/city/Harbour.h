#pragma once
// The harbour on the lake's west shore: an open quay with the harbour office
// in one corner, stacked containers on its west edge and a gantry crane over
// the loading lane. The quay and the lane under the crane are open ground.

#include "platform/core/Transform.h"

namespace rb {

void BuildHarbour(Transform& harbour);

}  // namespace rb
