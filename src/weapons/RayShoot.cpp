#include "weapons/RayShoot.h"

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "weapons/DamageReceiver.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void RayShoot::Awake() {
  objPool = GetComponent<ObjectPool>();
  objectPool = objPool;
}

void RayShoot::Start() {
  ShootRay();
  activated = true;
}

void RayShoot::OnEnable() {
  if (objPool) objPool->setDestrying(LifeTime);
  // A reused copy is switched on before the launcher hands it this shot's
  // owner and tags: it fires in its next frame, as a new copy does from Start.
  if (activated) pendingShot_ = true;
}

void RayShoot::Update() {
  if (!pendingShot_) return;
  pendingShot_ = false;
  ShootRay();
}

void RayShoot::ShootRay() {
  ++shots_;
  GameObject* owner = Owner.get();
  if (owner) IgnoreSelf(owner);
  Vec3 origin = transform().position();
  Vec3 forward = transform().forward();
  float range = static_cast<float>(Range);

  // The nearest hit that is neither this shot nor the vehicle that fired it;
  // the full list along the ray is only needed when the first hit is ours.
  auto ours = [&](const RaycastHit& h) {
    return SameRoot(h.gameObject(), gameObject()) || (owner && SameRoot(h.gameObject(), *owner));
  };
  RaycastHit first;
  const RaycastHit* hit = nullptr;
  std::vector<RaycastHit> hits;
  if (Physics::Raycast(origin, forward, range, Physics::kDefaultRaycastLayers, first)) {
    if (!ours(first)) {
      hit = &first;
    } else {
      hits = Physics::RaycastAll(origin, forward, range);
      for (const RaycastHit& h : hits)
        if (!ours(h)) {
          hit = &h;
          break;
        }
    }
  }

  GameObject* impact = nullptr;
  if (hit) {
    AimPoint = hit->point;
    if (Explosion) impact = &WeaponSystem::Spawn(*Explosion, AimPoint, LookRotation(forward), kImpactLife);
    GameObject& struck = hit->gameObject();
    Ref<Collider> collider(hit->collider);
    SendApplyDamage(struck, DamagePack{DamageBase::Damage, Owner});
    if (collider)
      if (EnemyHealth* health = HealthOf(*collider)) health->ReduceEnemyHealth(static_cast<float>(DamageBase::Damage));
  } else {
    AimPoint = origin + forward * range;
    if (Explosion) impact = &WeaponSystem::Spawn(*Explosion, AimPoint, LookRotation(forward), kImpactLife);
  }
  if (impact) {
    impact->transform().SetRotation(LookRotation(forward));
    if (auto* carrier = impact->GetComponent<DamageBase>()) carrier->TargetTag = TargetTag;
  }
  if (LineRenderer* line = Trail.get()) {
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, origin);
    line->SetPosition(1, AimPoint);
  }
  if (!WeaponSystem::Pool) Destroy(gameObject(), LifeTime);
}

}  // namespace rb
