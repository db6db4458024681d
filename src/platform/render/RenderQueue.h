#pragma once
// Groups what a camera sees into batches of one mesh, submesh and material
// (and whether they take shadows), so a frame draws each batch with one
// instanced call however many objects share it. Built on the CPU from the scene's RenderWorld; needs no GL.

#include <unordered_map>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rb {

class RenderWorld;
class Camera;

struct DrawBatch {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  bool receiveShadows = true;
  std::vector<Mat4> models;        // every instance
  std::vector<Mat4> shadowModels;  // the instances that cast shadows
};

class RenderQueue {
 public:
  // Collects the enabled renderers of the world. With a camera, objects wholly
  // outside its view (bounding sphere against the frustum) are left out.
  void Build(const RenderWorld& world, const Camera* camera = nullptr);
  // Opaque batches first, in a stable order; then the transparent ones.
  const std::vector<DrawBatch>& batches() const { return batches_; }
  int opaqueCount() const { return opaqueCount_; }
  int instanceCount() const;

 private:
  struct Key {
    const Mesh* mesh;
    int subMesh;
    const Material* material;
    bool receiveShadows;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, size_t, KeyHash> index_;
  std::vector<DrawBatch> batches_;
  int opaqueCount_ = 0;
};

}  // namespace rb
