#include "weapons/MoverMissile.h"

#include <limits>

#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Damage.h"
#include "weapons/ObjectPool.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void MoverMissile::Awake() {
  baseSpeed = Speed;
  objectPool = GetComponent<ObjectPool>();
  rigidBody = GetComponent<Rigidbody>();
  if (objectPool) objectPool->LifeTime = LifeTime;
}

void MoverMissile::Start() {
  started_ = true;
  if (objectPool)
    objectPool->setDestrying(LifeTime);
  else
    Destroy(gameObject(), LifeTime);
  lifeStart = Time::time();
}

// Kept in the scene's list of rockets in flight (the missile camera follows
// the newest); a pooled copy waiting for its next launch is inactive.
void MoverMissile::OnEnable() {
  EnabledComponents<MoverMissile>::Add(*this);
  if (!started_) return;
  // A reused missile starts over: speed, target, clock and search count.
  Speed = baseSpeed;
  Target = nullptr;
  locked_ = false;
  searchFrameCount = 0;
  lifeStart = Time::time();
  if (objectPool) objectPool->setDestrying(LifeTime);
}

void MoverMissile::OnDisable() { EnabledComponents<MoverMissile>::Remove(*this); }

void MoverMissile::FixedUpdate() {
  float dt = Time::deltaTime();
  Vec3 velocity = transform().forward() * Speed * dt;
  velocity += Vec3(Random::Range(-Noise.x, Noise.x), Random::Range(-Noise.y, Noise.y),
                   Random::Range(-Noise.z, Noise.z));
  if (Rigidbody* body = rigidBody.get())
    body->SetVelocity(velocity);
  else
    transform().SetPosition(transform().position() + velocity * dt);
  if (Speed < SpeedMax) Speed += SpeedMult * dt;
}

void MoverMissile::Update() {
  if (objectPool && objectPool->Prefab && !objectPool->Active) return;
  float now = Time::time();
  if (now >= lifeStart + LifeTime - 0.5f) {
    lifeStart = now;
    if (auto* damage = GetComponent<Damage>()) {
      damage->Active();
      return;
    }
  }

  if (GameObject* target = Target.get()) {
    Vec3 to = AimPoint(*target) - transform().position();
    if (LengthSquared(to) > kEpsilon) {
      transform().SetRotation(Slerp(transform().rotation(), LookRotation(to), Time::deltaTime() * Damping));
      if (Dot(Normalized(to), transform().forward()) < TargetLockDirection) Target = nullptr;
    }
  }

  if (Seeker) {
    if (searchFrameCount > DurationLock) {
      searchFrameCount = 0;
      if (!locked_ && !Target) Seek();
    } else {
      searchFrameCount += 1;
    }
    if (!Target) locked_ = false;
  }
}

// The middle of the target's body, found once per target as an offset from its
// root so a turning car keeps it.
Vec3 MoverMissile::AimPoint(GameObject& target) {
  if (aimedAt_.get() != &target) {
    aimedAt_ = target;
    aimOffset_ = target.transform().InverseTransformPoint(BodyCentre(target));
  }
  return target.transform().TransformPoint(aimOffset_);
}

void MoverMissile::Seek() {
  ++searches_;
  TargetFinder* finder = WeaponSystem::Finder.get();
  if (!finder) return;
  Vec3 here = transform().position();
  for (const std::string& tag : TargetTag) {
    TargetCollector* targets = finder->FindTargetTag(tag);
    if (!targets) continue;
    // Ahead of the missile, within the lock cone.
    GameObject* nearest = targets->Nearest(here, static_cast<float>(DistanceLock), [&](const Vec3& at) {
      Vec3 to = at - here;
      float distance = Length(to);
      return distance >= kEpsilon && Dot(to / distance, transform().forward()) >= TargetLockDirection;
    });
    if (nearest) {
      Target = nearest;
      locked_ = true;
    }
  }
}

}  // namespace rb
