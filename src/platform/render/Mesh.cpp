#include "platform/render/Mesh.h"

#include <atomic>
#include <limits>

namespace rb {

uint64_t Mesh::NextContentVersion() {
  static std::atomic<uint64_t> counter{1};
  return counter++;
}

SubMesh Mesh::subMesh(int i) const {
  if (submeshes.empty()) return SubMesh{0, static_cast<uint32_t>(indices.size())};
  return submeshes.at(static_cast<size_t>(i));
}

Bounds Mesh::bounds() const {
  if (boundsVersion_ == version_) return bounds_;
  boundsVersion_ = version_;
  bounds_ = {};
  if (vertices.empty()) return bounds_;
  Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
  for (const Vertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  bounds_ = b;
  return b;
}

void Mesh::RecalculateFlatNormals() {
  // Front faces wind clockwise seen from outside; in our left-handed world the
  // outward normal of a, b, c is then (b - a) x (c - a).
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    Vec3 n = Normalized(Cross(b.position - a.position, c.position - a.position));
    a.normal = b.normal = c.normal = n;
  }
  MarkChanged();
}

}  // namespace rb
