#pragma once
// Base of the collider components. A collider joins the scene's physics world
// while it is enabled and its object is active, and leaves it when either stops
// (leaving ends its overlaps silently: no exit callback). A solid collider on an
// object under a Rigidbody is part of that body and moves with it; without a
// body it is static and follows its transform when code moves it. A trigger
// pushes nothing and reports overlaps; it follows its transform (and so its
// body) every step.
//
// Shape values (center, size, trigger flag) may change at any time; the world
// picks the change up before its next step or query.

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

class btCollisionShape;

namespace rb {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct Entry;
}

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape in the object's local frame.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The body this collider belongs to (the nearest active Rigidbody on its
  // object or above), or null when static.
  Rigidbody* attachedRigidbody() const;
  // World-space bounding box, for placement code and debug views.
  void GetWorldBounds(Vec3& min, Vec3& max) const;

  void OnEnable() override;
  void OnDisable() override;

  // Engine internals used by the physics world.
  // Builds a new Bullet shape at the given absolute scale (null: nothing to
  // collide with, such as an empty mesh).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
  // Mesh colliders never join a body's compound shape.
  virtual bool staticOnly() const { return false; }
  // Changes every time the collider joins the world; contact pairs remember it.
  uint32_t serial() const { return serial_; }
  bool registered() const { return world_ != nullptr; }
  PhysicsWorld* world() const { return world_; }
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  PhysicsWorld* world_ = nullptr;
  uint32_t serial_ = 0;
  // Where the world put it: a standalone Bullet object, or a child of a body.
  physics_detail::Entry* entry_ = nullptr;
  int childIndex_ = -1;
  Rigidbody* body_ = nullptr;
  bool pending_ = false;          // waiting for the world to place it
  uint32_t placedHierarchy_ = 0;  // the transform's hierarchy version when its body was last found
};

}  // namespace rb
