/*
 * Lays out a string with the default font and emits one mapped quad per glyph, shadow first so the
 * text covers it, then notes the drawn string with its screen box.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/UiShapes.h"

namespace rb {

Vec2 Text::PreferredSize(float maxWidth) const {
  std::vector<GlyphQuad> glyphs;
  Rect r{{0.0f, 0.0f}, {maxWidth, 1e9f}};
  return Font::Default().Layout(text, fontSize, r, TextAlignment::UpperLeft, wrap, lineSpacing, 1.0f, glyphs).size;
}

void Text::Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const {
  Color c = color * tint;
  if (text.empty() || c.a <= 0.0f) return;
  thread_local std::vector<GlyphQuad> glyphs;  // kept: a steady frame allocates nothing
  glyphs.clear();
  Rect bounds = Font::Default().Layout(text, fontSize, rect, alignment, wrap, lineSpacing, mapping.pixelsPerUnit,
                                       glyphs);
  Color shadow = shadowColor * tint;
  if (shadow.a > 0.0f)
    for (const GlyphQuad& g : glyphs)
      ui::AddMappedRect(list, mapping, {g.rect.min + shadowOffset, g.rect.size}, g.uv, shadow, kFontTexture);
  for (const GlyphQuad& g : glyphs) ui::AddMappedRect(list, mapping, g.rect, g.uv, c, kFontTexture);
  // Mapping can flip an axis, as on a turned world canvas, so the two mapped corners are reordered
  // into a top-left and a positive size.
  Vec2 a = mapping.Map(bounds.min), b = mapping.Map(bounds.max());
  list.NoteText(text, {glm::min(a, b), glm::abs(b - a)}, c, fontSize * mapping.pixelsPerUnit);
}

}  // namespace rb
