#include "cameras/FollowCamera.h"

#include <cmath>
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

Vec3 FollowCamera::Seat(const GameObject& t) const {
  Vec3 back = t.transform().forward();
  back.y = 0.0f;
  back = Normalized(back);
  if (back == Vec3(0.0f)) back = vec3::forward;
  return t.transform().position() - back * distance + Vec3(0.0f, height, 0.0f);
}

// Switched on (a vehicle taken over behind the fader), it starts at its seat
// instead of sweeping there from wherever it was left.
void FollowCamera::OnEnable() {
  GameObject* t = target.get();
  if (!t) return;
  transform().SetPosition(Seat(*t));
  transform().LookAt(t->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
}

void FollowCamera::LateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  float k = 1.0f - std::exp(-follow * Time::deltaTime());
  transform().SetPosition(Lerp(transform().position(), Seat(*t), k));
  transform().LookAt(t->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace rb
