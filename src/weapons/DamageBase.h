#pragma once
// Base of every damage carrier (solid projectiles, ray shots, chained strikes):
// the effect it leaves, who fired it, how much it hurts and whom it may hurt.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class Collider;
class ObjectPool;
class EnemyHealth;

class DamageBase : public Component {
 public:
  const rb::Prefab* Effect = nullptr;  // spawned where the carrier goes off
  Ref<GameObject> Owner;
  int Damage = 20;
  Ref<ObjectPool> objectPool;
  std::vector<std::string> TargetTag{"Enemy"};
  std::vector<std::string> IgnoreTag;

  // False when the object's tag is one of IgnoreTag.
  bool DoDamageCheck(const GameObject& object) const;
  // The carrier's colliders stop touching owner's collider and every collider
  // under the hierarchy of the carrier's Owner.
  void IgnoreSelf(GameObject* owner);

  // The enemy health a hit reaches (an enemy vehicle's or a walking robot's):
  // on the hit collider's object or the nearest of its parents that has one.
  static EnemyHealth* HealthOf(Collider& hit);
  // True when both objects sit in the same hierarchy (share a root).
  static bool SameRoot(const GameObject& a, const GameObject& b);
};

}  // namespace rb
