/*
 * Turns swipe input into a yaw angle and runs it back to zero after a pause.
 */
#include "cameras/ChaseCameraSwing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace rb {

void ChaseCameraSwing::LateUpdate() {
  float dt = Time::deltaTime();
  float axis = Engine::Current().input().GetAxis("Mouse X");
  if (std::abs(axis) > 1e-4f) {
    swing_ += axis * xSpeed * dt;
    swing_ = std::remainder(swing_, 360.0f);  // -180..180, the short way back
    still_ = 0.0f;
  } else {
    still_ += dt;
    if (still_ > holdSeconds) {
      float step = returnSpeed * dt;
      // At 200 degrees per second and 0.02 s a step is 4, so 10 goes to 6, 2, then exactly 0
      // without overshooting.
      swing_ = std::abs(swing_) <= step ? 0.0f : swing_ - std::copysign(step, swing_);
    }
  }
  transform().SetLocalEulerAngles(Vec3(0.0f, swing_, 0.0f));
}

}  // namespace rb
