#pragma once
// Where launchers and explosions send their camera shakes: the scene's
// CameraShaker, once it has registered itself. Without one a shake does nothing.

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class CameraShaker;

struct CameraEffects {
  static Ref<CameraShaker> Shaker;
  static void Shake(const Vec3& force, const Vec3& position);
};

}  // namespace rb
