#pragma once
// The weapon system's own health: HP taken by the "ApplyDamage" message (or a
// direct call). At 0 or below it leaves its Effect, goes (back to its pool or
// destroyed) and sends "OnDead" to its own object. Below 0 it takes nothing
// more; at exactly 0 a further hit dies again.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "weapons/DamageReceiver.h"

namespace rb {

class ObjectPool;

class HealthPoints : public Component, public DamageReceiver {
 public:
  const rb::Prefab* Effect = nullptr;
  int HP = 100;

  static constexpr float kEffectLife = 3.0f;

  void Awake() override;

  void ApplyDamage(const DamagePack& damage) override;
  void ApplyDamage(int damage);
  void Dead();

  // The owner of the last damage pack.
  GameObject* LatestHit() const { return latestHit_.get(); }

 private:
  Ref<ObjectPool> objPool;
  Ref<GameObject> latestHit_;
};

}  // namespace rb
