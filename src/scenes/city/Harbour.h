#pragma once
// The harbour on the lake's west shore: a warehouse, rows of stacked
// containers and a gantry crane over the loading lane. The quay between them
// and the lane under the crane are open ground.

#include "platform/core/Transform.h"

namespace rb {

void BuildHarbour(Transform& harbour);

}  // namespace rb
