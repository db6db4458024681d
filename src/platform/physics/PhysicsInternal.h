#pragma once
// Private to the physics and kit libraries: the Bullet side of colliders and
// bodies, and the conversions between our math types and Bullet's.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

class Collider;
class Rigidbody;

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

namespace physics_detail {

// Bullet broadphase groups: objects that belong to a body, and static ones.
// Static objects never pair with each other.
constexpr int kBodyGroup = 1;
constexpr int kStaticGroup = 2;

// One Bullet collision object of the world and what it stands for.
struct Entry {
  enum class Kind {
    Body,        // a Rigidbody: its solid colliders make the shape
    Standalone,  // one collider of its own: static, a trigger, or a mesh
  };
  Kind kind = Kind::Standalone;
  // The shapes are declared before the object that uses them, so the object
  // goes first when the entry is destroyed.
  std::unique_ptr<btCollisionShape> shape;                     // a compound or the only child's shape
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;  // compound children
  std::unique_ptr<btCollisionObject> object;                   // a btRigidBody for bodies
  bool compound = false;

  // Body: the body itself. Standalone: the body the collider follows, or null.
  Rigidbody* rigidbody = nullptr;
  // Standalone: its collider. Body: the colliders by compound child index (a
  // body with a direct shape has exactly one).
  Collider* collider = nullptr;
  std::vector<Collider*> children;
  // Transform versions seen at the last sync, to notice moves made by code.
  std::vector<uint32_t> childVersions;
  uint32_t version = 0;
  Vec3 scale{1.0f};       // absolute scale the standalone shape was built at
  bool trigger = false;   // a standalone trigger volume
  bool wasAwake = false;  // body: awake before the current step
  // Body, when the engine presents poses: its object's pose before and after
  // the step that last moved it, and that step's number.
  Vec3 poseFrom{0.0f}, poseTo{0.0f};
  Quat turnFrom{1, 0, 0, 0}, turnTo{1, 0, 0, 0};
  long posedStep = -1;
  int listIndex = -1;  // position in the world's list of its kind

  Collider* ColliderAt(int childIndex) const {
    if (kind == Kind::Standalone) return collider;
    if (children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return children[0];
    return children[static_cast<size_t>(childIndex)];
  }
};

inline Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }

}  // namespace physics_detail
}  // namespace rb
