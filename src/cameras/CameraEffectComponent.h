#pragma once
// On the camera: offsets it from its rest position by the shaker's current
// shake, in full for a shake at the camera and not at all from MaxDistance
// away. The rest position is local when the camera has a parent, so a camera
// riding on a vehicle shakes around its seat.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class CameraEffectComponent : public Component {
 public:
  Vec3 restPosition{0.0f};  // the rest position
  float MaxDistance = 100.0f;
  float ShakeMult = 0.2f;

  void Start() override;
  void Update() override;
};

}  // namespace rb
