/*
 * Multiplies both factors by the frame's time: at the defaults, 0.02 s gives 12.5 degrees.
 */
#include "vehicles/BladeRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void BladeRotator::Update() { transform().Rotate(Vec3(0.0f, Speed * Step * Time::deltaTime(), 0.0f)); }

}  // namespace rb
