#pragma once
// Marks static scene geometry for the navigation mesh build: a box, an upward
// facing plane or a triangle mesh in the object's local space, or the mesh of
// the object's MeshRenderer or MeshCollider as it is at load time. Walkable sources
// are floor (where flat enough); the others are obstacles baked into the mesh.
// Only sources on active objects at load time count; moving one later changes
// nothing (use NavMeshObstacle for things that move).

#include <vector>

#include "platform/core/Component.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace rb {

class NavMeshSource : public Component {
 public:
  enum class Shape { Box, Plane, Mesh, RendererMesh, ColliderMesh };

  Shape shape = Shape::Box;
  Vec3 center{0.0f};           // local centre of the box or plane
  Vec3 size{1.0f};             // box size; a plane uses size.x by size.z
  std::vector<Vec3> vertices;  // Mesh: local vertices
  std::vector<int> indices;    // Mesh: three per triangle
  bool walkable = true;

  // Appends this source's triangles in world space.
  void AppendTo(NavMeshGeometry& geometry) const;
};

}  // namespace rb
