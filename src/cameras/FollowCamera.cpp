#include "cameras/FollowCamera.h"

#include <cmath>
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void FollowCamera::LateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  Vec3 back = t->transform().forward();
  back.y = 0.0f;
  back = Normalized(back);
  if (back == Vec3(0.0f)) back = vec3::forward;
  Vec3 want = t->transform().position() - back * distance + Vec3(0.0f, height, 0.0f);
  float k = 1.0f - std::exp(-follow * Time::deltaTime());
  transform().SetPosition(Lerp(transform().position(), want, k));
  transform().LookAt(t->transform().position() + Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace rb
