/*
 * Charges the player's health for hard collisions of the plane: the part of the impact speed along
 * the contact normal goes through DamageFor, and lastHurt_ spaces the hurts by Cooldown.
 */
#include "vehicles/PlaneCrashDamage.h"

#include <cmath>

#include "missions/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"

namespace rb {

float PlaneCrashDamage::DamageFor(float impactSpeed) const {
  // With the defaults an impact at 10 costs (10 - 6) * 4 = 16, and one at exactly 6 costs nothing.
  return impactSpeed > SafeImpact ? (impactSpeed - SafeImpact) * DamagePerUnit : 0.0f;
}

void PlaneCrashDamage::OnCollisionEnter(const Collision& collision) {
  GameManager* gm = GameManager::instance;
  // A parked plane bumped by an enemy is nobody's health.
  if (!gm || !gameObject().CompareTag("Player")) return;
  float impact = std::abs(Dot(collision.relativeVelocity, collision.normal));
  float damage = DamageFor(impact);
  float now = Time::time();
  // Harmless contacts return before lastHurt_ is set, so a soft touch does not delay the next
  // hurt.
  if (damage <= 0.0f || now - lastHurt_ < Cooldown) return;
  lastHurt_ = now;
  gm->ReducePlayerHealth(damage);
}

}  // namespace rb
