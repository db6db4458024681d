#pragma once
// An enemy missile: launched along its forward direction, it hurts the player
// once on contact, shows a hit effect and goes; untouched, it expires after
// Lifetime seconds.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class EnemyMissileObject : public Component {
 public:
  static constexpr float kHitRemoveDelay = 0.1f;
  static constexpr float kHitEffectRaise = 3.0f;

  float Lifetime = 3.0f;
  float Speed = 33.0f;
  float PlayerDamageCounter = 50.0f;
  const Prefab* HitParticles = nullptr;
  bool once = false;

  void Start() override;
  void OnTriggerEnter(Collider& other) override { Hit(other); }
  void OnTriggerStay(Collider& other) override { Hit(other); }
  void OnTriggerExit(Collider& other) override { Hit(other); }

 private:
  void Hit(Collider& other);
};

}  // namespace rb
