#include "enemies/EnemyMissileObject.h"

#include "enemies/EnemyContext.h"
#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void EnemyMissileObject::Start() {
  if (auto* body = GetComponent<Rigidbody>()) body->AddForce(transform().forward() * Speed, ForceMode::Impulse);
  Destroy(gameObject(), Lifetime);
}

void EnemyMissileObject::Hit(Collider& other) {
  if (once || !enemy::HasTag(other, enemy::kPlayerTag)) return;
  once = true;
  const Transform& victim = other.gameObject().transform();
  if (HitParticles)
    Instantiate(*HitParticles, victim.position() + Vec3(0.0f, kHitEffectRaise, 0.0f), victim.rotation());
  if (GameManager* gm = enemy::Manager()) gm->ReducePlayerHealth(PlayerDamageCounter, transform().position());
  Destroy(gameObject(), kHitRemoveDelay);
}

}  // namespace rb
