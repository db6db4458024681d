#pragma once
// An enemy missile: launched along its forward direction at the first physics
// step after it appears, it hurts the player once on contact, shows a hit
// effect and goes; untouched, it expires after Lifetime seconds. A pooled copy
// starts over each time it is handed out.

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

  void OnEnable() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override { Hit(other); }
  void OnTriggerStay(Collider& other) override { Hit(other); }
  void OnTriggerExit(Collider& other) override { Hit(other); }

 private:
  void Hit(Collider& other);
  bool launchPending_ = false;
};

}  // namespace rb
