#pragma once
// The scene's camera shake. A shake remembers where it came from and kicks the
// strength to the opposite of its force; each frame the strength then eases
// towards zero (five frame-times of the way) while the offset flips with
// cos(80 x clock). A newer shake replaces the one before. CameraEffectComponent
// on the camera turns the offset into a movement of the camera.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class CameraShaker : public Component {
 public:
  float ShakeMult = 0.1f;
  float MaxDistance = 100.0f;
  Vec3 PositionShaker{0.0f};  // where the last shake came from
  Vec3 ShakeMagnitude{0.0f};  // the current offset
  Vec3 restPosition{0.0f};
  Vec3 forcePower{0.0f};  // the current strength

  void Shake(const Vec3& force, const Vec3& position);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace rb
