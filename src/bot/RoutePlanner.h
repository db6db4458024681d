#pragma once
// Where the autopilot may drive and how to get there. It reads the scene once
// per mission (the navigation mesh, the water volumes, the play-area volume)
// and turns a navigation path into a route a bus can follow: corners pushed
// out from the buildings they hug (the mesh keeps an agent's radius from a
// wall, a bus needs more) but never towards water, and detours around any
// water a path still cuts across (the city keeps its mesh back from the
// shore; a scene that does not leaves it to the detours).

#include <vector>

#include "platform/math/Math.h"

namespace rb {

class Scene;
class NavigationWorld;

// A box on the ground plane: x and z extents.
struct GroundRect {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  bool Contains(const Vec3& p, float margin = 0.0f) const {
    return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin && p.z < maxZ + margin;
  }
  GroundRect Grown(float margin) const { return {minX - margin, minZ - margin, maxX + margin, maxZ + margin}; }
};

// True when the ground segment a-b passes through the rectangle.
bool SegmentCrosses(const Vec3& a, const Vec3& b, const GroundRect& rect);

// The point of the route `ahead` units (on the ground plane) past the point of
// it nearest to p; its end when that is nearer.
Vec3 PointAlongRoute(const std::vector<Vec3>& route, const Vec3& p, float ahead);

class RoutePlanner {
 public:
  // How far a route keeps from water, and from the play area's edge.
  static constexpr float kWaterMargin = 5.0f;
  static constexpr float kEdgeMargin = 6.0f;
  // How far a path corner is pushed out from the inside of its turn.
  static constexpr float kCornerClearance = 8.0f;
  // How far a corner is moved off the walls near it.
  static constexpr float kWallClearance = 6.0f;
  // Path corners closer than this make one turn.
  static constexpr float kMergeDistance = 4.0f;
  // How far a route's ends may lie from the navigation mesh.
  static constexpr float kSnapDistance = 30.0f;

  // Reads the navigation mesh, the water and the play area of the scene.
  void Capture(Scene& scene);

  // Route corners from `from` (the first point) to `to` (the last).
  std::vector<Vec3> Plan(const Vec3& from, const Vec3& to) const;

  // The nearest point to p that lies outside every water rectangle grown by
  // margin and inside the play area shrunk by margin.
  Vec3 SafePoint(const Vec3& p, float margin) const;
  bool Unsafe(const Vec3& p, float margin) const;
  // On the navigation mesh (always true without one).
  bool OnGround(const Vec3& p) const;
  // The nearest point of the navigation mesh (a street) below or beside p, at
  // ground height; p itself without a mesh.
  Vec3 NearestGround(const Vec3& p) const;

  const std::vector<GroundRect>& water() const { return water_; }
  bool hasPlayArea() const { return hasPlayArea_; }
  const GroundRect& playArea() const { return playArea_; }
  // The play area's top: flying above it leaves the area too.
  float ceiling() const { return ceiling_; }
  bool hasNavMesh() const { return nav_ != nullptr; }

 private:
  void PushCornersOut(std::vector<Vec3>& route) const;
  void DetourWater(std::vector<Vec3>& route) const;
  bool InsidePlayArea(const Vec3& p, float margin) const;

  const NavigationWorld* nav_ = nullptr;
  std::vector<GroundRect> water_;
  GroundRect playArea_;
  bool hasPlayArea_ = false;
  float ceiling_ = 1e9f;
};

}  // namespace rb
