/*
 * Turns one source component into world-space triangles by choosing the matching geometry call for
 * its shape. The object's transform is read at the moment of the call, so later movement does not
 * reach the geometry.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
  const Mat4& world = transform().localToWorldMatrix();
  switch (shape) {
    // The right-hand matrix acts first: the unit cube is sized and shifted locally, then placed by
    // the object's transform.
    case Shape::Box: geometry.AddBox(world * TRS(center, kIdentity, size), walkable); break;
    // Y scale is fixed at 1 because size.y has no meaning for a plane; a negative one would
    // otherwise look like mirroring and flip the face.
    case Shape::Plane: geometry.AddPlane(world * TRS(center, kIdentity, Vec3(size.x, 1.0f, size.z)), walkable); break;
    case Shape::Mesh: geometry.AddMesh(vertices, indices, world, walkable); break;
    case Shape::RendererMesh:
      // Without a renderer or a mesh on it the source adds nothing and reports nothing.
      if (const MeshRenderer* r = GetComponent<MeshRenderer>(); r && r->mesh) {
        std::vector<Vec3> points;
        points.reserve(r->mesh->vertices.size());
        for (const Vertex& v : r->mesh->vertices) points.push_back(v.position);
        std::vector<int> tris(r->mesh->indices.begin(), r->mesh->indices.end());
        geometry.AddMesh(points, tris, world, walkable);
      }
      break;
    case Shape::ColliderMesh:
      if (const MeshCollider* c = GetComponent<MeshCollider>()) {
        std::vector<int> tris(c->indices().begin(), c->indices().end());
        geometry.AddMesh(c->vertices(), tris, world, walkable);
      }
      break;
  }
}

}  // namespace rb
