#include "enemies/OrbMover.h"

#include "enemies/EnemyContext.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void OrbMover::Start() {
  if (auto* body = GetComponent<Rigidbody>()) body->AddForce(transform().forward() * Speed, ForceMode::Impulse);
  Destroy(gameObject(), Lifetime);
}

// An "Enemy" with neither health component takes no damage, but the projectile
// is spent on it all the same: it struck something solid.
void OrbMover::Hit(Collider& other) {
  if (once || !enemy::HasTag(other, enemy::kEnemyTag)) return;
  once = true;
  GameObject& target = other.gameObject();
  if (HitParticles) Instantiate(*HitParticles, target.transform().position(), target.transform().rotation());
  if (auto* car = target.GetComponent<EnemyVehicleHealth>())
    car->ReduceEnemyHealth(DamageMultiplier);
  else if (auto* robot = target.GetComponent<WalkingRobotHealth>())
    robot->ReduceEnemyHealth(DamageMultiplier);
  Destroy(gameObject());
}

}  // namespace rb
