#pragma once
// The damage carrier of a solid projectile. It goes off on contact (ActivateOnHit),
// after TimeActive seconds, or when its path sweep (RayChecker) crosses
// something that is neither its own hierarchy nor its owner's. Going off leaves
// the Effect behind and, when Explosive, pushes bodies within ExplosionRadius
// and sends "ApplyDamage" within DamageRadius. A non-explosive hit on an
// "Enemy" or "Vehicle" with enemy health deals DamageMultiplier directly. A
// hit found by the path sweep counts as a direct hit too: the sweep is there
// for fast shots whose contact would come a step late or never.
// An explosive one hurts every "Enemy" or "Vehicle" whose body lies within
// DamageRadius of the burst instead: DamageMultiplier when the burst touches
// it, falling off with the distance to its body to a quarter at the edge, so
// a near miss still counts and a direct hit is simply the nearest burst.
// Contact with an object carrying the projectile's own tag is ignored, so
// projectiles of one kind do not set each other off.

#include "platform/math/Math.h"
#include "weapons/DamageBase.h"

namespace rb {

class Damage : public DamageBase {
 public:
  bool Explosive = false;
  float DamageRadius = 20.0f;
  bool RayChecker = false;
  float ExplosionRadius = 20.0f;
  float ExplosionForce = 1000.0f;
  bool ActivateOnHit = true;
  float TimeActive = 0.0f;
  int DamageMultiplier = 0;  // what a direct hit takes from an enemy's health

  // How long the effect left behind lasts.
  static constexpr float kEffectLife = 3.0f;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  // Goes off: effect, explosion, removal. Once per flight.
  void Active();
  void ExplosionDamage();
  void NormalDamage(const Collision& collision);
  void NormalDamage(Collider& hit);

  // The share of DamageMultiplier a body at that distance from the burst
  // takes: 1 touching it (within half a unit), about a quarter at the
  // radius, 0 beyond.
  static float BlastShare(float distance, float radius);

 private:
  bool Dormant() const;
  void HurtEnemiesAround(const Vec3& centre);
  float launchTime = 0.0f;
  Ref<ObjectPool> objPool;
  Vec3 previousPosition{0.0f};
  bool wentOff_ = false;
};

}  // namespace rb
