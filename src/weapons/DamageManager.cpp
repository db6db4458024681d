#include "weapons/DamageManager.h"

#include "weapons/ObjectPool.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void DamageManager::Awake() { objPool = GetComponent<ObjectPool>(); }

void DamageManager::ApplyDamage(const DamagePack& damage) {
  if (HP < 0) return;
  latestHit_ = damage.Owner;
  ApplyDamage(damage.Damage);
}

void DamageManager::ApplyDamage(int damage) {
  if (HP < 0) return;
  HP -= damage;
  if (HP > 0) return;
  Dead();
}

void DamageManager::Dead() {
  GameObject& self = gameObject();
  if (Effect) WeaponSystem::Spawn(*Effect, transform().position(), transform().rotation(), kEffectLife);
  // "OnDead" goes out before the object leaves: a destroyed object's
  // components can no longer be reached.
  SendOnDead(self);
  WeaponSystem::Release(self);
}

}  // namespace rb
