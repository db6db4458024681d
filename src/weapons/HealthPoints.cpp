#include "weapons/HealthPoints.h"

#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void HealthPoints::Awake() { objPool = GetComponent<ObjectPool>(); }

void HealthPoints::ApplyDamage(const DamagePack& damage) {
  if (HP < 0) return;
  latestHit_ = damage.Owner;
  ApplyDamage(damage.Damage);
}

void HealthPoints::ApplyDamage(int damage) {
  if (HP < 0) return;
  HP -= damage;
  if (HP > 0) return;
  Dead();
}

void HealthPoints::Dead() {
  GameObject& self = gameObject();
  if (Effect) WeaponSystem::Spawn(*Effect, transform().position(), transform().rotation(), kEffectLife);
  // "OnDead" goes out before the object leaves: a destroyed object's
  // components can no longer be reached.
  SendOnDead(self);
  WeaponSystem::Release(self);
}

}  // namespace rb
