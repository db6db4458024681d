#pragma once
// Draws a mesh with a list of materials (material i on submesh i; a mesh with
// more submeshes than materials reuses the last one). Disabling the component
// hides the object.
//
// Sharing: SetMaterial/SetMaterials store the given pointers, so renderers
// given the same material change together. material()/materials() first make
// this renderer's own copies (once per slot) and return those, so a change
// through them affects this renderer only.

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rb {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material);

  MeshPtr mesh;
  bool castShadows = true;
  bool receiveShadows = true;

  // The materials as set, shared with whoever else holds them.
  MaterialPtr sharedMaterial() const;
  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  // Replaces the first material (the list grows to one entry if empty).
  void SetMaterial(MaterialPtr material);
  void SetSharedMaterial(MaterialPtr material) { SetMaterial(std::move(material)); }
  // Replaces the whole list.
  void SetMaterials(std::vector<MaterialPtr> materials);

  // This renderer's own copies: copied from the shared ones on first use.
  MaterialPtr material();
  const std::vector<MaterialPtr>& materials();

  // The material drawn on submesh i (null when there is none).
  const Material* MaterialFor(int subMesh) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  std::vector<MaterialPtr> materials_;
  std::vector<bool> ownCopy_;
  int worldSlot_ = -1;
};

// A renderer of a character body. Robots carry this type so that scene code can
// tell them apart; it draws like a mesh renderer.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};

}  // namespace rb
