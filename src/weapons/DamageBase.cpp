/*
 * Answers the questions damage carriers share: whether a tag is spared, which health a collider
 * leads to, and whether two objects belong together. HealthOf climbs the parents and asks HealthOn
 * at each level, so the nearest health wins; IgnoreSelf switches off contact pair by pair.
 */
#include "weapons/DamageBase.h"

#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "weapons/WeaponBase.h"

namespace rb {

bool DamageBase::DoDamageCheck(const GameObject& object) const { return !TagInList(object.tag(), IgnoreTag); }

void DamageBase::IgnoreSelf(GameObject* owner) {
  std::vector<Collider*> mine = gameObject().GetComponentsInChildren<Collider>(true);
  // With no colliders of its own or a null owner the carrier ignores nobody, not even the
  // hierarchy of Owner.
  if (mine.empty() || !owner) return;
  auto ignoreAll = [&](const std::vector<Collider*>& others) {
    for (Collider* own : mine)
      for (Collider* other : others) Physics::IgnoreCollision(*own, *other);
  };
  if (Collider* ownerCollider = owner->GetComponent<Collider>()) ignoreAll({ownerCollider});
  if (GameObject* shooter = Owner.get())
    ignoreAll(shooter->transform().root().gameObject().GetComponentsInChildren<Collider>(true));
}

namespace {

EnemyHealth* HealthOn(GameObject& object) {
  // An object with both kinds answers with its vehicle health.
  if (auto* car = object.GetComponent<EnemyVehicleHealth>()) return car;
  if (auto* robot = object.GetComponent<WalkingRobotHealth>()) return robot;
  return nullptr;
}

}  // namespace

EnemyHealth* DamageBase::HealthOf(Collider& hit) {
  // Up from the struck part (a turret on its post, a collider on a car's
  // body) to the first object that carries a health.
  for (Transform* t = &hit.gameObject().transform(); t; t = t->parent())
    if (EnemyHealth* health = HealthOn(t->gameObject())) return health;
  return nullptr;
}

bool DamageBase::SameRoot(const GameObject& a, const GameObject& b) {
  // Roots are compared by address, so an object shares a root with itself.
  return &const_cast<GameObject&>(a).transform().root() == &const_cast<GameObject&>(b).transform().root();
}

}  // namespace rb
