#include "cameras/MissileCamera.h"

#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "weapons/MoverMissile.h"

namespace rb {

void MissileCamera::OnEnable() {
  rocket_ = nullptr;
  lastSeen_ = -1e9f;
  if (auto* camera = GetComponent<Camera>()) camera->SetEnabled(false);
}

MoverMissile* MissileCamera::Newest() const {
  MoverMissile* newest = nullptr;
  for (MoverMissile* m : EnabledComponents<MoverMissile>::In(scene()))
    if (!newest || m->launchTime() > newest->launchTime()) newest = m;
  return newest;
}

bool MissileCamera::showing() const {
  const auto* camera = GetComponent<Camera>();
  return camera && camera->enabled();
}

void MissileCamera::LateUpdate() {
  // A newer rocket takes the picture over.
  MoverMissile* newest = Newest();
  MoverMissile* current = rocket_.get();
  if (newest && (!current || newest->launchTime() > current->launchTime())) rocket_ = current = newest;
  // A pooled rocket that has gone off waits, inactive, for its next launch.
  if (current && !current->isActiveAndEnabled()) rocket_ = current = nullptr;
  float now = Time::time();
  if (current) {
    lastSeen_ = now;
    const Transform& r = current->transform();
    transform().SetPosition(r.position() - r.forward() * Behind + Vec3(0.0f, Above, 0.0f));
    transform().LookAt(r.position() + r.forward() * 10.0f);
  }
  if (auto* camera = GetComponent<Camera>()) camera->SetEnabled(now - lastSeen_ <= HoldSeconds);
}

}  // namespace rb
