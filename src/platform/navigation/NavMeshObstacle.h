#pragma once
// A box or an upright cylinder that cuts itself out of the navigation mesh, so
// agents plan and steer around it.
//
// With carveOnlyStationary (the default) an obstacle that moves is not cut:
// while it moves (a traffic car) the crowd steers around it as around another
// agent of its size, and once it has stood still for carvingTimeToStationary
// seconds it is cut where it stands. Without it, the mesh is re-cut whenever
// the obstacle has moved more than moveThreshold or turned more than a few
// degrees (only heading counts: boxes turn about the world up axis); that
// rebuilds tiles every few frames for a moving one. Changing the shape fields
// re-cuts it too.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class NavigationWorld;

class NavMeshObstacle : public Component {
 public:
  enum class Shape { Box, Cylinder };

  Shape shape = Shape::Box;
  Vec3 center{0.0f};    // local centre
  Vec3 size{1.0f};      // Box: local size (scaled by the transform)
  float radius = 0.5f;  // Cylinder
  float height = 2.0f;  // Cylinder
  float moveThreshold = 0.1f;
  bool carveOnlyStationary = true;
  float carvingTimeToStationary = 0.5f;

  // True once the obstacle is cut into the mesh at its current place.
  bool carved() const { return carved_; }
  // True while the crowd steers around it as a moving body.
  bool avoidedAsMoving() const { return proxy_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;
  int slot_ = -1;
  unsigned int ref_ = 0;  // tile cache obstacle, 0: none
  bool carved_ = false;
  Vec3 placedPosition_{0.0f};
  Vec3 lastPosition_{0.0f};
  Vec3 velocity_{0.0f};
  float stillTime_ = 0.0f;
  int proxy_ = -1;  // crowd member standing in for it while it moves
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
