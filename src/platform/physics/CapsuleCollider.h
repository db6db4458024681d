#pragma once
// A capsule around center: height is the full length including both caps,
// direction the local axis it lies along (0 = X, 1 = Y, 2 = Z).

#include "platform/physics/Collider.h"

namespace rb {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace rb
