#pragma once
// Triangle meshes for the flat-shaded low-poly look: every face has its own
// vertices, so a vertex normal is the normal of its face. A mesh may have
// several submeshes; a renderer's material i draws submesh i.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};  // multiplied with the material colour (merged level meshes)
};

struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Mesh {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> submeshes;  // empty means one submesh of all indices

  int subMeshCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  SubMesh subMesh(int i) const;
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Cached until MarkChanged().
  Bounds bounds() const;
  // Recomputes every vertex normal from its triangle (flat shading).
  void RecalculateFlatNormals();
  // Call after editing so the GPU copy is refreshed.
  void MarkChanged() { version_ = NextContentVersion(); }
  // Unique across all meshes and textures of the process, so a GPU cache keyed
  // by address and version never mistakes a new mesh for a freed one.
  uint64_t version() const { return version_; }
  static uint64_t NextContentVersion();

 private:
  uint64_t version_ = NextContentVersion();
  mutable uint64_t boundsVersion_ = 0;
  mutable Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace rb
