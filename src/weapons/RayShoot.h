#pragma once
// An instant ray shot: fired once when the copy first runs and again in the
// frame after each reuse of a pooled copy (once the launcher has handed it the
// shot's owner and tags). It hurts what it hits, whatever its tag: the
// "ApplyDamage" message and, on an object with enemy health, Damage taken
// from it. An impact effect is left at the hit (or at the end of the range)
// and the Trail line, if any, is drawn from the muzzle to that point. The ray
// passes through the hierarchy of the vehicle that fired it.

#include "platform/core/Prefab.h"
#include "platform/math/Math.h"
#include "weapons/DamageBase.h"

namespace rb {

class LineRenderer;

class RayShoot : public DamageBase {
 public:
  int Range = 10000;
  Vec3 AimPoint{0.0f};
  const rb::Prefab* Explosion = nullptr;  // the impact effect
  float LifeTime = 1.0f;
  Ref<LineRenderer> Trail;

  static constexpr float kImpactLife = 3.0f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  void ShootRay();
  // Shots fired by this copy so far (a reused copy fires once per use).
  int shots() const { return shots_; }

 private:
  Ref<ObjectPool> objPool;
  bool activated = false;
  bool pendingShot_ = false;
  int shots_ = 0;
};

}  // namespace rb
