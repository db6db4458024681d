#pragma once
// The harbour on the lake's west shore: a quay of stacked containers, a
// warehouse and a gantry crane over the loading lane. The lane under the
// crane and the quay's middle are open ground.

#include "platform/core/Transform.h"

namespace rb {

void BuildHarbour(Transform& harbour);

}  // namespace rb
