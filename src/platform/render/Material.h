#pragma once
// How a surface looks: base colour, an optional texture with offset and scale,
// and an emissive colour that ignores lighting. Materials are shared through
// std::shared_ptr: every renderer holding the same pointer changes together
// (a scrolling road moves all its surfaces at once). MeshRenderer::material()
// hands out a per-renderer copy when one object must change alone.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace rb {

class Material {
 public:
  Material() = default;
  explicit Material(Vec4 color, std::string name = {}) : color(color), name(std::move(name)) {}

  Vec4 color{1.0f};
  TexturePtr texture;             // none: plain colour
  Vec2 textureOffset{0.0f};       // in texture widths/heights
  Vec2 textureScale{1.0f};
  Vec3 emissive{0.0f};            // added after lighting
  bool transparent = false;       // blended, drawn after the opaque batches
  std::string name;

  // Named-texture access for scene code that addresses the main texture by name
  // ("_MainTex"); every name refers to the one texture a material has.
  void SetTextureOffset(std::string_view /*textureName*/, Vec2 offset) { textureOffset = offset; }
  Vec2 GetTextureOffset(std::string_view /*textureName*/) const { return textureOffset; }

  // A new material with the same values (not shared with this one).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(Vec4 color, std::string name = {}) {
  return std::make_shared<Material>(color, std::move(name));
}

}  // namespace rb
