#include "platform/navigation/NavMeshSource.h"

#include "platform/core/Transform.h"

namespace rb {

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
  const Mat4& world = transform().localToWorldMatrix();
  switch (shape) {
    case Shape::Box:
      geometry.AddBox(world * TRS(center, kIdentity, size), walkable);
      break;
    case Shape::Plane:
      geometry.AddPlane(world * TRS(center, kIdentity, Vec3(size.x, 1.0f, size.z)), walkable);
      break;
    case Shape::Mesh:
      geometry.AddMesh(vertices, indices, world, walkable);
      break;
  }
}

}  // namespace rb
