#pragma once
// Flies a rocket. Each physics step its velocity is forward x Speed x the step
// time plus a random jitter of up to Noise per axis, so it flies at
// Speed x 0.02 units per second: a template wanting 60 units/s sets Speed 3000. Each frame it
// turns towards the middle of its Target's body (Slerp at Damping) and drops a target that slips out
// of its TargetLockDirection cone. A Seeker without a target looks for the
// nearest one in its cone within DistanceLock every DurationLock + 2 frames.
// It goes off 0.5 s before the end of its LifeTime if it carries a Damage.

#include "weapons/WeaponBase.h"

namespace rb {

class Rigidbody;

class MoverMissile : public WeaponBase {
 public:
  float Damping = 3.0f;
  float Speed = 80.0f;
  float SpeedMax = 80.0f;
  float SpeedMult = 1.0f;
  Vec3 Noise{20.0f, 20.0f, 20.0f};
  float TargetLockDirection = 0.5f;
  int DistanceLock = 70;
  int DurationLock = 40;  // frames before the missile may seek
  bool Seeker = false;
  float LifeTime = 5.0f;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Update() override;

  bool locked() const { return locked_; }
  // Game time of its launch (its latest, for a pooled copy).
  float launchTime() const { return lifeStart; }
  int framesSinceSearch() const { return searchFrameCount; }
  // Frames in which a search for a target ran (tests and tuning).
  int searches() const { return searches_; }

 private:
  void Seek();
  Vec3 AimPoint(GameObject& target);
  bool locked_ = false;
  int searchFrameCount = 0;
  float lifeStart = 0.0f;
  float baseSpeed = 80.0f;
  Ref<Rigidbody> rigidBody;
  bool started_ = false;
  int searches_ = 0;
  Ref<GameObject> aimedAt_;
  Vec3 aimOffset_{0.0f};
};

}  // namespace rb
