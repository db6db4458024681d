/*
 * Keeps the local pose as the source of truth and derives the world matrix and rotation from it on
 * demand. Setters write local values and mark the whole subtree dirty; world getters then refresh
 * the cache, pulling in stale ancestors first. World setters convert their target into the
 * parent's space and store it as a local pose. Reparenting may rewrite the local pose, and then
 * marks both the pose and the hierarchy as changed.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace rb {

// Visits the whole subtree even when it is already dirty. Stopping early would leave worldVersion_
// unchanged on a second move, and code comparing versions would miss it.
void Transform::MarkDirty() {
  dirty_ = true;
  ++worldVersion_;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::MarkReparented() {
  ++hierarchyVersion_;
  for (Transform* c : children_) c->MarkReparented();
}

// Const because it only touches the mutable cache. The parent getters refresh the parent first,
// which makes this recurse up to the nearest clean ancestor.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  Mat4 local = TRS(localPosition_, localRotation_, localScale_);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    // Rotation is cached apart from the matrix, which also contains scale. Normalizing keeps
    // rounding errors from growing down a deep chain.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalPose(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = q;
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

// Multiplies scales component by component and ignores rotation, so it is approximate when a
// rotated child sits under unevenly scaled parents. Local (1, 2, 1) under (2, 2, 2) gives (2, 4,
// 2).
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// World rotation is parent times local, so the local one is the parent's inverse times the target.
void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * q : q); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = glm::normalize(Inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  MarkDirty();
}

void Transform::Translate(const Vec3& delta, Space space) {
  // Self space applies rotation but no scale, so a delta of length 1 moves one world unit even on
  // a scaled object.
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat r = Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world axes.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat r = AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 dir = worldPoint - position();
  // A target almost at this position gives no usable direction, so the rotation is left alone.
  if (LengthSquared(dir) < kEpsilon) return;
  SetRotation(LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

// Inverts the full matrix on each call. The scales up the chain must be non-zero, since a zero
// makes the matrix singular.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // The remaining siblings keep their order, but those after the removed one move down an index.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // no cycles
  // The world pose has to be read while the old parent is still linked, because it is derived
  // through it.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(Inverse(parent_->rotation()) * worldRot);
      Vec3 ps = parent_->lossyScale();
      // Divides by the size of the parent scale and then restores its sign: world 2 under parent
      // -4 gives 2 / 4 * -1 = -0.5. The lower bound prevents division by zero, and a parent
      // component of 0 yields 0.
      localScale_ = worldScale / glm::max(glm::abs(ps), Vec3(kEpsilon)) * glm::sign(ps);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local pose is kept, since the same local values now mean another world
  // pose.
  MarkDirty();
  MarkReparented();
  // Called last, so the owner sees the new links and versions in place.
  gameObject_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Matches one name per level among direct children, taking the first match without trying later
// namesakes. An empty path returns this transform, and "Panel/" finds the same child as "Panel".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace rb
