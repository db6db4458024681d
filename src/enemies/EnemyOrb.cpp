#include "enemies/EnemyOrb.h"

#include "enemies/EnemyContext.h"
#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rb {

void EnemyOrb::Start() { Invoke(&EnemyOrb::DestroyOrb, DestroyTime); }

// No once test before the damage: every contact reported before the orb is
// gone counts (the physics world stops reporting a destroyed object's contacts).
void EnemyOrb::Hit(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  once = true;
  if (GameManager* gm = enemy::Manager()) gm->ReducePlayerHealth(DamageMultiplier, transform().position());
  Destroy(gameObject());
}

void EnemyOrb::DestroyOrb() {
  if (!once) Destroy(gameObject());
}

}  // namespace rb
