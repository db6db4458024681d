/*
 * Launches a missile, lets it hurt the player once and releases it. OnEnable rearms the copy and
 * starts its lifetime, the next physics step pushes it, and the three trigger callbacks all lead
 * to Hit.
 */
#include "enemies/EnemyMissileObject.h"

#include "enemies/EnemyContext.h"
#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void EnemyMissileObject::OnEnable() {
  once = false;
  launchPending_ = true;  // the pool places and stills a copy after this
  enemy::ReleaseShot(gameObject(), Lifetime);
}

void EnemyMissileObject::FixedUpdate() {
  if (!launchPending_) return;
  launchPending_ = false;
  if (auto* body = GetComponent<Rigidbody>()) body->AddForce(transform().forward() * Speed, ForceMode::Impulse);
}

void EnemyMissileObject::Hit(Collider& other) {
  // The missile stays 0.1 seconds after a hit, and enter, stay and exit may all report that
  // contact; once stops repeated damage.
  if (once || !enemy::HasTag(other, enemy::kPlayerTag)) return;
  once = true;
  const Transform& victim = other.gameObject().transform();
  if (HitParticles)
    enemy::SpawnShot(*HitParticles, victim.position() + Vec3(0.0f, kHitEffectRaise, 0.0f), victim.rotation());
  if (GameManager* gm = enemy::Manager()) gm->ReducePlayerHealth(PlayerDamageCounter, transform().position());
  enemy::ReleaseShot(gameObject(), kHitRemoveDelay);
}

}  // namespace rb
