#pragma once
// A box of the given size (local units, scaled by the object's scale) around
// center.

#include "platform/physics/Collider.h"

namespace rb {

class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& size);

  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace rb
