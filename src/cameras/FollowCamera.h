#pragma once
#include "platform/core/Component.h"

namespace rb {

// A chase camera that rides behind and above its target, easing towards the
// spot `distance` behind and `height` above it and looking just over it
// (the sandbox car, the truck and the planes).
class FollowCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 9.0f;
  float height = 3.5f;
  float follow = 4.0f;  // 1/s

  void LateUpdate() override;
};

}  // namespace rb
