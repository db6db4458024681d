/*
 * Turns the render world's list of mesh renderers into instanced batches, keyed by mesh, submesh,
 * material and shadow receiving. Build goes through the renderers, culls them against the camera
 * if there is one, and appends each model matrix to its batch. Batches and their index survive
 * from one Build to the next, so a steady scene reuses its vectors' storage. The batches hold raw
 * mesh and material pointers, so they must not be read after those objects are gone.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace rb {

size_t RenderQueue::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh);
  h ^= std::hash<const void*>()(k.material) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h ^ (static_cast<size_t>(k.subMesh) * 0x85EBCA6Bu) ^ (k.receiveShadows ? 0x5bd1e995u : 0u);
}

namespace {

// The six planes of a view-projection matrix, each (normal, d) with inside >= 0.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  Mat4 t = glm::transpose(m);
  // After the transpose, t[i] is row i of the matrix. The clip rule x >= -w becomes row 3 + row 0
  // >= 0, and the other five sides follow the same way.
  std::array<Vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Unit normals make the plane test a world-space distance that can be compared with a radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
  return planes;
}

}  // namespace

void RenderQueue::Build(const RenderWorld& world, const Camera* camera) {
  // Only the matrices are cleared; the entries stay in place because index_ still holds their
  // positions.
  for (DrawBatch& b : batches_) {
    b.models.clear();
    b.shadowModels.clear();
  }
  std::array<Vec4, 6> planes{};
  if (camera) planes = FrustumPlanes(camera->projectionMatrix() * camera->viewMatrix());

  for (const MeshRenderer* r : world.renderers()) {
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->indices.empty() || r->sharedMaterials().empty()) continue;
    const Mat4& model = r->transform().localToWorldMatrix();
    if (camera) {
      Bounds b = mesh->bounds();
      Vec3 centre = Vec3(model * Vec4(b.center(), 1.0f));
      // The largest axis scale keeps the sphere around the mesh: size (2, 2, 1) has a half
      // diagonal of 1.5, and scales (1, 3, 2) make the radius 4.5.
      float scale = std::max({Length(Vec3(model[0])), Length(Vec3(model[1])), Length(Vec3(model[2]))});
      float radius = Length(b.size()) * 0.5f * scale;
      bool outside = false;
      for (const Vec4& p : planes)
        if (Dot(Vec3(p), centre) + p.w < -radius) {
          outside = true;
          break;
        }
      // Shadow casters just outside the view can still throw shadows into it,
      // so only objects that cast none are culled outright.
      if (outside && !r->castShadows) continue;
      // An unseen caster fills shadowModels only, so it is missing from the colour instances and
      // from instanceCount().
      if (outside) {
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
          Key key{mesh, s, r->MaterialFor(s), r->receiveShadows};
          if (!key.material) continue;
          auto [it, fresh] = index_.try_emplace(key, batches_.size());
          if (fresh) batches_.push_back(DrawBatch{mesh, s, key.material, key.receiveShadows, {}, {}});
          batches_[it->second].shadowModels.push_back(model);
        }
        continue;
      }
    }
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      Key key{mesh, s, r->MaterialFor(s), r->receiveShadows};
      if (!key.material) continue;
      auto [it, fresh] = index_.try_emplace(key, batches_.size());
      if (fresh) batches_.push_back(DrawBatch{mesh, s, key.material, key.receiveShadows, {}, {}});
      DrawBatch& batch = batches_[it->second];
      batch.models.push_back(model);
      if (r->castShadows) batch.shadowModels.push_back(model);
    }
  }

  // Drop batches that stayed empty (their mesh or material may be gone by now)
  // and put the transparent ones last.
  std::erase_if(batches_, [](const DrawBatch& b) { return b.models.empty() && b.shadowModels.empty(); });
  // This has to follow the erase, since it reads through the material pointers and an emptied
  // batch may hold a dead one.
  std::stable_partition(batches_.begin(), batches_.end(), [](const DrawBatch& b) { return !b.material->transparent; });
  opaqueCount_ = static_cast<int>(
      std::count_if(batches_.begin(), batches_.end(), [](const DrawBatch& b) { return !b.material->transparent; }));
  // Erasing and partitioning moved the batches, so the stored positions are rebuilt for the next
  // Build.
  index_.clear();
  for (size_t i = 0; i < batches_.size(); ++i)
    index_[Key{batches_[i].mesh, batches_[i].subMesh, batches_[i].material, batches_[i].receiveShadows}] = i;
}

int RenderQueue::instanceCount() const {
  int n = 0;
  for (const DrawBatch& b : batches_) n += static_cast<int>(b.models.size());
  return n;
}

}  // namespace rb
