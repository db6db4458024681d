/*
 * Carries a projectile through one flight: OnEnable arms it, Update and OnCollisionEnter watch for
 * a reason to go off, and Active ends it. A plain round hurts what it hit through NormalDamage
 * before Active; an explosive one leaves the harm to ExplosionDamage, called from Active. wentOff_
 * keeps a flight to one burst and is reset by OnEnable, which lets a pooled copy fly again.
 */
#include "weapons/Damage.h"

#include <algorithm>

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/DamageReceiver.h"
#include "weapons/Explosion.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponSystem.h"

namespace rb {

namespace {
constexpr float kUpwardsModifier = 3.0f;
constexpr float kEdgeShare = 0.25f;  // of the blast damage, at DamageRadius
// A shell that touched a body bursts about its own size off it.
constexpr float kTouching = 0.5f;

bool Hurtable(const GameObject& go) { return go.CompareTag("Enemy") || go.CompareTag("Vehicle"); }
}  // namespace

void Damage::Awake() {
  objPool = GetComponent<ObjectPool>();
  objectPool = objPool;
}

void Damage::OnEnable() {
  // Starts the sweep one forward step behind, so the first Update already has a stretch to check.
  previousPosition = transform().position() - transform().forward();
  launchTime = Time::time();
  wentOff_ = false;
}

void Damage::Start() {
  if (Owner && Owner->GetComponent<Collider>()) launchTime = Time::time();
}

// A pooled copy waiting in the pool does nothing.
bool Damage::Dormant() const { return objPool && objPool->Prefab && !objPool->Active; }

void Damage::Update() {
  if (Dormant() || wentOff_) return;
  Vec3 position = transform().position();
  float d = Distance(previousPosition, position);
  if (RayChecker && d > 0.0f) {
    Vec3 forward = transform().forward();
    GameObject* owner = Owner.get();
    // The ray is as long as the distance moved since the last Update, ends at the present position
    // and lies along the present forward.
    for (const RaycastHit& hit : Physics::RaycastAll(position - forward * d, forward, d)) {
      GameObject& other = hit.gameObject();
      if (SameRoot(other, gameObject())) continue;
      if (owner && SameRoot(other, *owner)) continue;
      // A round passes through rounds of its own kind, as it does on contact:
      // a shotgun's pellets leave the muzzle together.
      if (other.tag() == gameObject().tag()) continue;
      // An explosive round deals nothing here, since Active brings its blast. An object with an
      // ignored tag takes no direct damage but still sets the round off.
      if (!Explosive && DoDamageCheck(other)) NormalDamage(*hit.collider);
      Active();
      return;
    }
  }
  previousPosition = position;
  // A contact round with no TimeActive has no fuse. With ActivateOnHit off and TimeActive 2, a
  // round launched at 10 goes off in the first Update at 12 or later.
  if (!(ActivateOnHit && TimeActive <= 0.0f) && Time::time() >= launchTime + TimeActive) Active();
}

void Damage::OnCollisionEnter(const Collision& collision) {
  if (wentOff_ || (Dormant() && WeaponSystem::Pool)) return;
  if (!ActivateOnHit || !collision.collider) return;
  GameObject& other = collision.gameObject();
  if (!DoDamageCheck(other) || other.tag() == gameObject().tag()) return;
  if (!Explosive) NormalDamage(collision);
  Active();
}

void Damage::NormalDamage(const Collision& collision) {
  if (collision.collider) NormalDamage(*collision.collider);
}

void Damage::NormalDamage(Collider& hitCollider) {
  EnemyHealth* health = HealthOf(hitCollider);
  if (!health) return;
  const GameObject& hit = health->component().gameObject();
  // The tag is read from the object that carries the health, which may be a parent of the struck
  // part.
  if (!Hurtable(hit)) return;
  health->ReduceEnemyHealth(static_cast<float>(DamageMultiplier));
}

void Damage::Active() {
  if (wentOff_ || gameObject().destroyed()) return;
  // Set before the effect and the blast, so a call that comes back here during them stops at the
  // guard.
  wentOff_ = true;
  if (Effect) WeaponSystem::Spawn(*Effect, transform().position(), transform().rotation(), kEffectLife);
  if (Explosive) ExplosionDamage();
  WeaponSystem::Release(gameObject());
}

void Damage::ExplosionDamage() {
  Vec3 centre = transform().position();
  if (ExplosionForce > 0.0f && ExplosionRadius > 0.0f)
    PushBodiesAround(centre, ExplosionForce, ExplosionRadius, kUpwardsModifier, &gameObject());
  // One message per object in reach, however many colliders it has.
  std::vector<GameObject*> told;
  GameObject* owner = Owner.get();
  // The DamageBase qualifier is needed because plain Damage names this class here. The pack
  // carries that amount, while HurtEnemiesAround works from DamageMultiplier.
  DamagePack pack{DamageBase::Damage, Owner};
  for (Collider* c : Physics::OverlapSphere(centre, DamageRadius)) {
    GameObject& other = c->gameObject();
    if (&other == owner || !DoDamageCheck(other) || SameRoot(other, gameObject())) continue;
    if (std::find(told.begin(), told.end(), &other) != told.end()) continue;
    told.push_back(&other);
    SendApplyDamage(other, pack);
  }
  HurtEnemiesAround(centre);
}

float Damage::BlastShare(float distance, float radius) {
  if (radius <= 0.0f || distance > radius) return 0.0f;
  // With radius 20, distance 10 gives 1 - 0.75 x 9.5 / 20, about 0.64, and distance 20 about 0.27.
  return 1.0f - (1.0f - kEdgeShare) * std::max(distance - kTouching, 0.0f) / radius;
}

// Each enemy once, by the part of its body nearest the burst: a wide gun tower
// beside the blast is as near as its wall.
void Damage::HurtEnemiesAround(const Vec3& centre) {
  struct Struck {
    EnemyHealth* health;
    float distance;
  };
  // Distances are gathered before harm is dealt: an enemy with colliders 12 and 4 away counts
  // once, at 4.
  std::vector<Struck> struck;
  GameObject* owner = Owner.get();
  for (Collider* c : Physics::OverlapSphere(centre, DamageRadius)) {
    EnemyHealth* health = HealthOf(*c);
    if (!health || !Hurtable(health->component().gameObject())) continue;
    if (owner && SameRoot(health->component().gameObject(), *owner)) continue;
    float distance = DistanceToBounds(*c, centre);
    auto it = std::find_if(struck.begin(), struck.end(), [&](const Struck& s) { return s.health == health; });
    if (it == struck.end())
      struck.push_back({health, distance});
    else
      it->distance = std::min(it->distance, distance);
  }
  for (const Struck& s : struck) {
    float share = BlastShare(s.distance, DamageRadius);
    if (share > 0.0f) s.health->ReduceEnemyHealth(static_cast<float>(DamageMultiplier) * share);
  }
}

}  // namespace rb
