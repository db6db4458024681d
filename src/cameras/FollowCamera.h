#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

// A chase camera that rides behind and above its target, easing towards its
// seat `distance` behind and `height` above it and looking just over it (the
// sandbox car, the truck and the planes). Switched on (a vehicle taken over
// behind the fader), it starts at its seat instead of sweeping there.
class FollowCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 9.0f;
  float height = 3.5f;
  float follow = 4.0f;  // 1/s

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Vec3 Seat(const GameObject& target) const;
};

}  // namespace rb
