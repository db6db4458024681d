#pragma once
// Turns its object so that +Z faces the target while enabled, after everything
// has moved each frame. turnSpeed 0 snaps; otherwise degrees per second.
// yawOnly keeps the object upright and turns it about the vertical only.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;

class LookAt : public Component {
 public:
  Ref<GameObject> target;
  float turnSpeed = 0.0f;
  bool yawOnly = false;
  Vec3 worldUp = vec3::up;

  void LateUpdate() override;
};

}  // namespace rb
