/*
 * Sets off shake, sound and push in turn whenever the object is enabled. PushBodiesAround stands
 * apart as a free function, so other code can push bodies without the shake and sound, as Damage
 * does.
 */
#include "weapons/Explosion.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/CameraEffects.h"
#include "weapons/EffectSound.h"

namespace rb {

namespace {
constexpr float kUpwardsModifier = 3.0f;
}

void PushBodiesAround(const Vec3& centre, float force, float radius, float upwardsModifier, const GameObject* spare) {
  // Taken once for the loop; null spares nobody.
  Transform* spared = spare ? &const_cast<GameObject*>(spare)->transform().root() : nullptr;
  std::vector<Rigidbody*> pushed;
  for (Collider* c : Physics::OverlapSphere(centre, radius)) {
    Rigidbody* body = c->attachedRigidbody();
    // A collider without a body cannot be pushed, and a body with three colliders gets one push,
    // not three.
    if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    if (spared && &body->transform().root() == spared) continue;
    pushed.push_back(body);
    body->AddExplosionForce(force, centre, radius, upwardsModifier);
  }
}

void Explosion::OnEnable() {
  Vec3 at = transform().position();
  CameraEffects::Shake(ShakeForce, at);
  PlayRandomClipAt(Sounds, at);
  if (Radius > 0) PushBodiesAround(at, static_cast<float>(Force), static_cast<float>(Radius), kUpwardsModifier);
}

}  // namespace rb
