#pragma once
// A projectile that hurts enemies: launched along its forward direction, it
// damages the first "Enemy" it touches through that enemy's health component and
// is spent; untouched, it expires after Lifetime seconds.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class OrbMover : public Component {
 public:
  float Lifetime = 10.0f;
  float Speed = 33.0f;
  float DamageMultiplier = 25.0f;
  bool once = false;
  const Prefab* HitParticles = nullptr;

  void Start() override;
  void OnTriggerEnter(Collider& other) override { Hit(other); }
  void OnTriggerStay(Collider& other) override { Hit(other); }
  void OnTriggerExit(Collider& other) override { Hit(other); }

 private:
  void Hit(Collider& other);
};

}  // namespace rb
