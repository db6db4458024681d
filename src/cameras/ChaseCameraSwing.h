#pragma once
// On the pivot a vehicle's chase camera hangs from: the horizontal swipe axis
// "Mouse X" (a mouse drag on the world, the right stick, a swipe area)
// swings the camera round the vehicle at the orbit camera's rate, and once the
// swipe has stopped for a moment it eases back behind the vehicle, so a
// player can look about without losing the road.

#include "platform/core/Component.h"

namespace rb {

class ChaseCameraSwing : public Component {
 public:
  float xSpeed = 250.0f;       // degrees per unit of axis per second
  float holdSeconds = 1.2f;    // a swung view stays this long after the swipe
  float returnSpeed = 200.0f;  // degrees per second back to behind the vehicle

  void LateUpdate() override;

  // Degrees round the vehicle, positive to the right; 0 is behind it.
  float swing() const { return swing_; }

 private:
  float swing_ = 0.0f;
  float still_ = 1e9f;  // seconds since the last swipe
};

}  // namespace rb
