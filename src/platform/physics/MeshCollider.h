#pragma once
// A triangle mesh for static level geometry (roads, terrain, buildings). It is
// always a Bullet object of its own: never part of a body's compound shape. With
// a Rigidbody above it, it moves with the body as a kinematic surface.

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace rb {

class MeshCollider : public Collider {
 public:
  // Triangles as index triples into vertices (local space).
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }

  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  bool staticOnly() const override { return true; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace rb
