#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the
// ordered list of its children (scene data addresses children by index).
// World values are derived and cached; moving a transform marks its subtree.

#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  // Both at once, taken exactly as given (q must be unit length): puts back
  // a pose read from localPosition() and localRotation(), bit for bit.
  void SetLocalPose(const Vec3& p, const Quat& q);
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }

  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = vec3::up);

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return Inverse(rotation()) * world; }
  const Mat4& localToWorldMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  // Finds a descendant by a path of child names, "Panel/OkButton".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  Transform& root();

  // Changes whenever the world pose of this transform may have changed; lets
  // physics notice static colliders moved by code.
  uint32_t worldVersion() const { return worldVersion_; }
  // Changes whenever this transform or one above it gets a new parent; lets
  // physics tell a collider that moved from one moved into another body.
  uint32_t hierarchyVersion() const { return hierarchyVersion_; }

 private:
  friend class GameObject;
  void MarkDirty();
  void MarkReparented();
  void UpdateWorld() const;

 public:
  // Engine internal: unlinks from the parent without any bookkeeping.
  void DetachFromParent();

 private:
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};

  mutable bool dirty_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  uint32_t worldVersion_ = 1;
  uint32_t hierarchyVersion_ = 1;
};

}  // namespace rb
