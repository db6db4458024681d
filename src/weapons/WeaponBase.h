#pragma once
// What a launcher and the projectile movers share: who fired, the target
// handed over at the shot, and the tags that may be targeted or must be spared.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class ObjectPool;

class WeaponBase : public Component {
 public:
  Ref<GameObject> Owner;   // its colliders are never hit by its own projectiles
  Ref<GameObject> Target;  // the locked target handed to a projectile
  Ref<ObjectPool> objectPool;
  std::vector<std::string> TargetTag{"Enemy"};
  std::vector<std::string> IgnoreTag;
  bool RigidbodyProjectile = false;  // the projectile is pushed by force
  Vec3 TorqueSpeedAxis{0.0f};        // spin given to TorqueObject at each shot
  Ref<GameObject> TorqueObject;      // a barrel that spins after each shot

  // False when the object's tag is one of IgnoreTag.
  bool DoDamageCheck(const GameObject& object) const;
};

// True when the tag is one of the list.
bool TagInList(const std::string& tag, const std::vector<std::string>& tags);

}  // namespace rb
