#pragma once
// Flies a straight shot: each physics step sets the body's velocity to forward
// x Speed (or, for a projectile pushed by force, turns it along its velocity),
// and the speed climbs towards SpeedMax. Ends after Lifetime seconds: returned
// to its pool, or destroyed when it was not pooled.

#include "weapons/WeaponBase.h"

namespace rb {

class Rigidbody;

class MoverBullet : public WeaponBase {
 public:
  int Lifetime = 0;  // seconds
  float Speed = 80.0f;
  float SpeedMax = 80.0f;
  float SpeedMult = 1.0f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void EndAfterLife();
  float baseSpeed = 80.0f;
  Ref<Rigidbody> rigidBody;
  bool started_ = false;
};

}  // namespace rb
