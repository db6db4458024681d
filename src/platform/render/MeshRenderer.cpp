/*
 * Keeps a renderer's material slots and their copy flags in step, and lists the renderer in its
 * scene's render world while it is enabled. Setting a material clears that slot's flag, so the
 * next material() or materials() call clones again; reads through the const accessors never clone.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace rb {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)) {
  SetMaterial(std::move(material));
}

MaterialPtr MeshRenderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void MeshRenderer::SetMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    ownCopy_.push_back(false);
  } else {
    materials_.front() = std::move(material);
    ownCopy_.front() = false;
  }
}

void MeshRenderer::SetMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  ownCopy_.assign(materials_.size(), false);
}

MaterialPtr MeshRenderer::material() {
  if (materials_.empty()) SetMaterial(std::make_shared<Material>());
  if (!ownCopy_.front()) {
    // A null slot gets a fresh default material here, so callers always receive a usable pointer.
    materials_.front() = materials_.front() ? materials_.front()->Clone() : std::make_shared<Material>();
    ownCopy_.front() = true;
  }
  return materials_.front();
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!ownCopy_[i]) {
      materials_[i] = materials_[i] ? materials_[i]->Clone() : std::make_shared<Material>();
      ownCopy_[i] = true;
    }
  return materials_;
}

const Material* MeshRenderer::MaterialFor(int subMesh) const {
  if (materials_.empty()) return nullptr;
  // Negative submeshes use slot 0 and those past the end use the last: with 2 materials, submesh 5
  // gives min(5, 1) = 1. The empty check above keeps size() - 1 from wrapping.
  size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), materials_.size() - 1);
  return materials_[i].get();
}

void MeshRenderer::OnEnable() { scene().System<RenderWorld>().Add(this, worldSlot_); }

void MeshRenderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(scene())) w->Remove(this, worldSlot_);
}

}  // namespace rb
