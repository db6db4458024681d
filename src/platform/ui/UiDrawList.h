#pragma once
// The UI of one frame as textured, coloured triangles in screen pixels (origin
// top-left, y down), in drawing order, grouped into commands that share a
// texture. The renderer draws it over the 3D view with alpha blending; a
// headless run builds it all the same, and tests read it.
//
// Textures: colour = vertex colour x texel. kWhiteTexture gives plain colour;
// 1-channel textures (the font atlas) are coverage and sample as (1,1,1,r).
// Once the font is baked, plain colour and the disc are drawn from a solid
// block and a disc inside the font atlas, so a screen of panels, captions and
// round buttons comes out as very few commands.
// Colours are straight (not premultiplied) alpha: blend SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA. A command with clipped set is drawn with its clip
// rectangle as the scissor (screen pixels, top-left origin, y down: flip y for
// GL's bottom-left scissor origin).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace rb {

struct UiVertex {
  Vec2 position{0.0f};  // screen pixels
  Vec2 uv{0.0f};
  Color color = colors::white;
};

struct UiDrawCommand {
  UiTextureId texture = kWhiteTexture;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;
  Rect clip;  // screen pixels; only meaningful when clipped
};

// A text that was drawn, for tests and tools: what it said and where.
struct UiDrawnText {
  std::string text;
  Rect rect;  // the laid-out text's bounds in screen pixels
  Color color;
  float pixelSize = 0.0f;
};

// World point -> screen pixels; false when the point is behind the camera.
using WorldToScreen = std::function<bool(const Vec3& world, Vec2& screen)>;

// Maps canvas units to screen pixels: an affine map for a screen canvas, or a
// plane in the world projected by the camera for a world canvas.
struct CanvasMapping {
  Vec2 origin{0.0f}, axisX{1.0f, 0.0f}, axisY{0.0f, 1.0f};  // screen canvases
  bool world = false;
  Vec3 worldOrigin{0.0f}, worldX{1.0f, 0.0f, 0.0f}, worldY{0.0f, -1.0f, 0.0f};
  const WorldToScreen* project = nullptr;
  float pixelsPerUnit = 1.0f;  // roughly, for picking a glyph size

  static CanvasMapping Scaled(float scale) {
    CanvasMapping m;
    m.axisX = {scale, 0.0f};
    m.axisY = {0.0f, scale};
    m.pixelsPerUnit = scale;
    return m;
  }
  Vec2 Map(Vec2 p) const;
  // Map that also says whether the point is in front of the camera (always
  // true for screen canvases).
  bool TryMap(Vec2 p, Vec2& screen) const;
};

class UiDrawList {
 public:
  void Clear();

  // A quad with corners in order top-left, top-right, bottom-right, bottom-left.
  void AddQuad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], const Color& color, UiTextureId texture);
  void AddRect(const Rect& r, const Color& color, UiTextureId texture = kWhiteTexture,
               const Rect& uv = {{0.0f, 0.0f}, {1.0f, 1.0f}});
  // A convex polygon (fan around its first point), untextured.
  void AddConvex(const std::vector<Vec2>& points, const Color& color);
  void AddConvex(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, const Color& color,
                 UiTextureId texture);
  void NoteText(std::string_view text, const Rect& rect, const Color& color, float pixelSize);

  // Clipping: everything added until the matching PopClip is cut to r
  // (intersected with the clip already in force). Nested masks narrow.
  void PushClip(const Rect& r);
  void PopClip();
  bool clipping() const { return !clips_.empty(); }
  Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }
  std::span<const UiDrawnText> texts() const { return {texts_.data(), textCount_}; }
  bool empty() const { return indices_.empty(); }
  // Texts whose string contains this part (tests).
  const UiDrawnText* FindText(std::string_view part) const;
  // The box around every vertex (zero size when empty).
  Rect Bounds() const;

 private:
  void Begin(UiTextureId texture, uint32_t indexCount);
  // A mask with no area in force: nothing would show.
  bool ClippedAway() const { return !clips_.empty() && (clips_.back().size.x <= 0.0f || clips_.back().size.y <= 0.0f); }
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
  // The texts of the frame are the first textCount_; the rest keep their
  // strings' room for the next frame, so a steady frame allocates nothing.
  std::vector<UiDrawnText> texts_;
  size_t textCount_ = 0;
  std::vector<Rect> clips_;
};

}  // namespace rb
