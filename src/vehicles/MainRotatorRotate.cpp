/*
 * Spins its object steadily, scaling each step by frame time.
 */
#include "vehicles/MainRotatorRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

// A 0.02 s frame adds 12.5 degrees.
void MainRotatorRotate::Update() { transform().Rotate(Vec3(0.0f, Time::deltaTime() * 25.0f * 25.0f, 0.0f)); }

}  // namespace rb
