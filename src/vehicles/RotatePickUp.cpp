/*
 * Spins the pick-up by an angle scaled with frame time, one full turn in 7.2 s.
 */
#include "vehicles/RotatePickUp.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void RotatePickUp::Update() { transform().Rotate(Vec3(0.0f, Time::deltaTime() * 50.0f, 0.0f)); }

}  // namespace rb
