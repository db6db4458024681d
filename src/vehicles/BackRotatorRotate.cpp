/*
 * Scales the turn by the frame's time, so a 0.02 s frame turns 12.5 degrees.
 */
#include "vehicles/BackRotatorRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void BackRotatorRotate::Update() { transform().Rotate(Vec3(Time::deltaTime() * 25.0f * 25.0f, 0.0f, 0.0f)); }

}  // namespace rb
