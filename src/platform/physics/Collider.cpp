/*
 * Turns collider settings into Bullet shapes and tells the physics world when they change. Setters
 * end in ShapeChanged, which reaches the world only while the collider is registered there;
 * enabling registers it and disabling takes it out. Queries for bounds and body read the world's
 * entry when there is one, and otherwise work from the transform hierarchy.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rb {

namespace {

float MaxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Bullet's default collision margin sits inside box shapes; tiny boxes need a
// smaller one or they turn into rounded blobs.
void FitMargin(btCollisionShape* shape, float smallestHalfExtent) {
  // A half extent of 0.05 gives a margin of 0.01; from 0.2 upwards the 0.04 cap holds.
  shape->setMargin(std::min(0.04f, std::max(0.001f, 0.2f * smallestHalfExtent)));
}

// A triangle mesh shape that owns its triangle data.
struct MeshData {
  std::unique_ptr<btTriangleMesh> mesh;
};
// MeshData comes first among the bases so the triangles exist before the Bullet shape is built
// over them and outlive it on destruction. A plain member would be constructed too late.
class OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshData{std::move(m)}, btBvhTriangleMeshShape(MeshData::mesh.get(), true) {}
};

}  // namespace

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
  // Runs even when world_ is null, so a collider that was disabled earlier is still reported to
  // the world.
  if (PhysicsWorld* w = gameObject().scene().FindSystem<PhysicsWorld>()) w->ForgetCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The cached body counts only when no change is pending; otherwise the nearest enabled
  // Rigidbody, from this object upwards, is looked up.
  if (world_ && !pending_) return body_;
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

void Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
  // Flushing comes before entry_ is read, so the bounds reflect the pending change.
  if (world_ && pending_) world_->Flush();
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  if (world_ && entry_ && entry_->object) {
    const btCollisionObject* o = entry_->object.get();
    if (entry_->kind == physics_detail::Entry::Kind::Body && entry_->compound && childIndex_ >= 0) {
      auto* compound = static_cast<btCompoundShape*>(entry_->shape.get());
      // A child's transform is relative to its body, so the two are multiplied; the object's own
      // shape would give the bounds of the whole compound.
      btTransform t = o->getWorldTransform() * compound->getChildTransform(childIndex_);
      compound->getChildShape(childIndex_)->getAabb(t, lo, hi);
    } else {
      o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    }
  } else {
    // Without a world object, a temporary shape is measured at the current transform. A null shape
    // collapses the bounds to the object's position.
    std::unique_ptr<btCollisionShape> shape = CreateShape(transform().lossyScale());
    if (!shape) {
      min = max = transform().position();
      return;
    }
    Vec3 c = transform().TransformPoint(center_);
    shape->getAabb(ToBt(c, transform().rotation()), lo, hi);
  }
  min = FromBt(lo);
  max = FromBt(hi);
}

// ---- Shapes ----

void BoxCollider::SetSize(const Vec3& size) {
  Vec3 s = glm::abs(size);
  if (s == size_) return;
  size_ = s;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  // Mirrored scales count as positive, and the floor keeps a flat box from having zero thickness.
  Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(0.001f));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  FitMargin(box.get(), std::min({half.x, half.y, half.z}));
  return box;
}

void SphereCollider::SetRadius(float radius) {
  radius = std::abs(radius);
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
  return std::make_unique<btSphereShape>(std::max(0.001f, radius_ * MaxAbs(scale)));
}

void CapsuleCollider::SetRadius(float radius) {
  radius = std::abs(radius);
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height = std::abs(height);
  if (height == height_) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Keeps the axis a valid index for CreateShape: 5 becomes 2.
  axis = Clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  Vec3 s = glm::abs(scale);
  int a = direction_;
  float along = s[a];
  float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  float r = std::max(0.001f, radius_ * across);
  // Bullet wants the length without the caps: height 2 and radius 0.5 leave 1. Heights below two
  // radii leave 0, which is a sphere.
  float cylinder = std::max(0.0f, height_ * along - 2.0f * r);
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  size_t n = vertices_.size();
  // Leftover indices that do not fill a triangle are ignored.
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= n || b >= n || c >= n) continue;  // a broken triangle is left out, not read past the end
    mesh->addTriangle(ToBt(vertices_[a] * scale), ToBt(vertices_[b] * scale), ToBt(vertices_[c] * scale), false);
  }
  // Callers must expect null here, as GetWorldBounds does.
  if (mesh->getNumTriangles() == 0) return nullptr;
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace rb
