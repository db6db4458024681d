#pragma once
// World-space triangles the navigation mesh is built from. Walkable triangles
// become floor where they are flat enough; blocking ones only cut it away.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

struct NavMeshGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;       // three per triangle
  std::vector<uint8_t> walkable;  // one per triangle: 1 walkable, 0 blocking
  // Boxes are solid, not just their faces: each maps the unit cube into the
  // world. Without this the floor inside a large box would count as walkable
  // ground under a roof.
  std::vector<Mat4> solids;

  int triangleCount() const { return static_cast<int>(walkable.size()); }
  bool empty() const { return walkable.empty(); }

  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isWalkable);
  // A solid box through a matrix that maps the unit cube [-0.5, 0.5]^3 into the
  // world. Walkable boxes can be walked on top of where flat enough.
  void AddBox(const Mat4& unitCubeToWorld, bool isWalkable);
  // A quad facing up through a matrix that maps [-0.5, 0.5]^2 in XZ to the world.
  void AddPlane(const Mat4& unitPlaneToWorld, bool isWalkable);
  // Triangles of a local mesh moved into the world.
  void AddMesh(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices, const Mat4& localToWorld,
               bool isWalkable);
  void Append(const NavMeshGeometry& other);

  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
};

}  // namespace rb
