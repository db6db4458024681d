/*
 * Turns the object about its own axes by steps per second, scaled by frame time.
 */
#include "platform/kit/Spin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void Spin::Update() {
  float dt = Time::deltaTime();
  if (dt <= 0.0f || steps == Vec3(0.0f)) return;
  transform().Rotate(steps * dt, Space::Self);
}

}  // namespace rb
