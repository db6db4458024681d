#include "enemies/EnemyOrb.h"

#include "enemies/EnemyContext.h"
#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rb {

void EnemyOrb::OnEnable() {
  once = false;
  enemy::ReleaseShot(gameObject(), DestroyTime);
}

// No once test before the damage: every contact reported before the orb is
// gone counts (the physics world stops reporting a destroyed object's contacts).
void EnemyOrb::Hit(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  once = true;
  if (GameManager* gm = enemy::Manager()) gm->ReducePlayerHealth(DamageMultiplier, transform().position());
  enemy::ReleaseShot(gameObject());
}

}  // namespace rb
