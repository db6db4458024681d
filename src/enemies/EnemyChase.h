#pragma once
// The chase-and-volley moves the ground robot and the flying enemy have in
// common: whom they chase, whom they face, and the volley from their launch
// points while the player stands in their attack zone.

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace rb {

class GameObject;
class Transform;

namespace enemy {

// Whom a chaser heads for: in level progression its own target while that is
// active (none otherwise), in free mode the mission's current active player.
GameObject* ChaseTarget(const Ref<GameObject>& target);
// Whom it turns to in its zone: in level progression its own target, in free
// mode the active player.
GameObject* FacingTarget(const Ref<GameObject>& target);
// Turns `self` to its facing target; when `canFire`, launches one `missile`
// from each launch point there is. Returns whether a volley went off (the
// caller then waits out its fire rate).
bool FaceAndFireVolley(Transform& self, const Ref<GameObject>& target, bool canFire, const Prefab* missile,
                       const Ref<GameObject>& pointA, const Ref<GameObject>& pointB);

}  // namespace enemy
}  // namespace rb
