/*
 * Forwards shakes through a shared Ref, looked up per call, that CameraShaker sets and clears.
 */
#include "weapons/CameraEffects.h"

#include "weapons/CameraShaker.h"

namespace rb {

Ref<CameraShaker> CameraEffects::Shaker;

void CameraEffects::Shake(const Vec3& force, const Vec3& position) {
  if (CameraShaker* shaker = Shaker.get()) shaker->Shake(force, position);
}

}  // namespace rb
