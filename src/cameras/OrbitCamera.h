#pragma once
// A camera that orbits its target at a fixed distance. The horizontal swipe
// axis "Mouse X" turns it around the target; the pitch stays at its start
// value, held within yMinLimit..yMaxLimit. Runs after all other per-frame work
// so it sees the target where it ends the frame. With no target it stays put.

#include "platform/core/Component.h"

namespace rb {

class OrbitCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 10.0f;
  float xSpeed = 250.0f;  // degrees per unit of axis per second
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;

  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void LateUpdate() override;

  float heading() const { return x; }
  float pitch() const { return y; }

 private:
  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace rb
