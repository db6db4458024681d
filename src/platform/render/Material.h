#pragma once
// How a surface looks: base colour, an optional texture with offset and scale,
// an emissive colour that ignores lighting, and how the detailed look shades
// it (a facade, water, or plain). Materials are shared through
// std::shared_ptr: every renderer holding the same pointer changes together
// (a scrolling road moves all its surfaces at once). MeshRenderer::material()
// hands out a per-renderer copy when one object must change alone.

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace rb {

// How the detailed look shades a surface. The plain look (the lowest graphics
// quality) draws every surface as Standard, and a facade in its colour alone.
enum class SurfaceKind {
  Standard,  // colour x texture (mesh uv x textureScale + textureOffset), lit
  // A building's walls, mapped by world position so boxes of any size and
  // place share one material: the texture holds one bay of wall across
  // (facadeBay.x metres) and two storeys (facadeBay.y metres each), the
  // upper half an upper storey and the lower half the ground floor, which
  // comes once at the foot of the wall. The texture's alpha says what a
  // texel is: 1 wall, tinted by the colour; a half trim (frames, sills,
  // mortar, signs), kept as drawn; 0 glass, kept as drawn and reflecting the
  // sky.
  Facade,
  // Open water on the top of a box: waves that move with the game clock, the
  // sky in it at grazing angles (fresnel), the sun's glint, and a pale
  // shoreline along the box's edges. The colour is the water as the plain
  // look shows it; deep down the detailed look makes it half as bright.
  Water,
};

class Material {
 public:
  Material() = default;
  explicit Material(Vec4 color, std::string name = {}) : color(color), name(std::move(name)) {}

  Vec4 color{1.0f};
  TexturePtr texture;        // none: plain colour
  Vec2 textureOffset{0.0f};  // in texture widths/heights
  Vec2 textureScale{1.0f};
  Vec3 emissive{0.0f};       // added after lighting
  bool transparent = false;  // blended, drawn after the opaque batches
  SurfaceKind surface = SurfaceKind::Standard;
  Vec2 facadeBay{4.0f, 3.5f};  // Facade: metres of one bay across and of one storey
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
