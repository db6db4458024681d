#pragma once
// A sphere around center; the radius scales with the largest axis of the
// object's scale.

#include "platform/physics/Collider.h"

namespace rb {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace rb
