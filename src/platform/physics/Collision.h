#pragma once
// What OnCollisionEnter receives: the other collider of a new contact and where
// it touched. Seen from the receiving object: normal points from the other
// collider towards the receiver (the way the receiver is pushed), and
// relativeVelocity is the receiver's velocity minus the other's, both taken
// before the step that made the contact (the impact velocity).

#include "platform/math/Math.h"

namespace rb {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 relativeVelocity{0.0f};

  GameObject& gameObject() const;  // the other collider's object
  Transform& transform() const;
};

}  // namespace rb
