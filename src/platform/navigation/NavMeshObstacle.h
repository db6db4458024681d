#pragma once
// A box or an upright cylinder that cuts itself out of the navigation mesh, so
// agents plan and steer around it. A moving obstacle re-cuts the mesh whenever
// it has moved more than moveThreshold or turned more than a few degrees (only
// heading counts: boxes turn about the world up axis). Changing its shape
// fields re-cuts it too.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class NavigationWorld;

class NavMeshObstacle : public Component {
 public:
  enum class Shape { Box, Cylinder };

  Shape shape = Shape::Box;
  Vec3 center{0.0f};  // local centre
  Vec3 size{1.0f};    // Box: local size (scaled by the transform)
  float radius = 0.5f;  // Cylinder
  float height = 2.0f;  // Cylinder
  float moveThreshold = 0.1f;

  // True once the obstacle is cut into the mesh at its current place.
  bool carved() const { return carved_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int slot_ = -1;
  unsigned int ref_ = 0;  // tile cache obstacle, 0: none
  bool carved_ = false;
  Vec3 placedPosition_{0.0f};
  float placedHeading_ = 0.0f;
  // The shape as cut: shape, centre, size, radius, height, scale.
  struct Cut {
    Shape shape = Shape::Box;
    Vec3 center{0.0f}, size{0.0f}, scale{0.0f};
    float radius = 0.0f, height = 0.0f;
    bool operator==(const Cut&) const = default;
  } placedCut_;
  Cut CurrentCut() const;
};

}  // namespace rb
