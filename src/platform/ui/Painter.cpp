/*
 * Turns immediate drawing calls into rectangles and quads on the draw list given at construction,
 * which must outlive the Painter. Boxes without area are dropped before they reach the list. Text
 * is laid out by the default font, then each glyph becomes a rectangle cut from the font atlas.
 */
#include "platform/ui/Painter.h"

#include <cmath>
#include <vector>

#include "platform/ui/Font.h"

namespace rb {

void Painter::DrawRect(const Rect& r, const Color& color) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  list_->AddRect(r, color);
}

void Painter::DrawFrame(const Rect& r, const Color& color, float thickness) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f || thickness <= 0.0f) return;
  // Never thicker than half the box: a small box becomes a filled one.
  float t = std::min(thickness, std::min(r.size.x, r.size.y) * 0.5f);
  Vec2 a = r.min;
  float w = r.size.x, h = r.size.y;
  list_->AddRect({a, {w, t}}, color);                                  // top
  list_->AddRect({{a.x, a.y + h - t}, {w, t}}, color);                 // bottom
  // The sides fit between the two bars, so no corner is painted twice and a translucent color
  // stays even.
  list_->AddRect({{a.x, a.y + t}, {t, h - 2.0f * t}}, color);          // left
  list_->AddRect({{a.x + w - t, a.y + t}, {t, h - 2.0f * t}}, color);  // right
}

void Painter::DrawLine(Vec2 a, Vec2 b, const Color& color, float thickness) {
  Vec2 d = b - a;
  float len = glm::length(d);
  // Also keeps the division by len below away from zero.
  if (len <= 1e-4f || thickness <= 0.0f) return;
  // Half the thickness, at right angles to the line: (0,0) to (10,0) at thickness 2 gives n =
  // (0,1), a quad from y = -1 to 1.
  Vec2 n = Vec2(-d.y, d.x) / len * (thickness * 0.5f);
  Vec2 uv{0.5f};
  list_->AddQuad({a + n, b + n, b - n, a - n}, {uv, uv, uv, uv}, color, kWhiteTexture);
}

void Painter::DrawText(const Rect& r, std::string_view text, float pixelSize, const Color& color,
                       TextAlignment alignment) {
  if (text.empty() || pixelSize <= 0.0f || color.a <= 0.0f) return;
  thread_local std::vector<GlyphQuad> glyphs;  // kept: a steady frame allocates nothing
  // Layout appends, so the previous call's glyphs must go first.
  glyphs.clear();
  Rect bounds = Font::Default().Layout(text, pixelSize, r, alignment, true, 1.0f, 1.0f, glyphs);
  for (const GlyphQuad& g : glyphs) list_->AddRect(g.rect, color, kFontTexture, g.uv);
  list_->NoteText(text, bounds, color, pixelSize);
}

void Painter::DrawTexture(const Rect& r, UiTextureId texture, const Color& tint) {
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
  list_->AddRect(r, tint, texture);
}

void Painter::DrawTextureCentered(Vec2 centre, Vec2 size, UiTextureId texture, const Color& tint) {
  DrawTexture(Rect::FromCenter(centre, size), texture, tint);
}

}  // namespace rb
