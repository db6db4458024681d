/*
 * Turns an image's settings into a single mapped rectangle or polygon per draw. Populate takes
 * simple images through the optional aspect fit and corner rounding, and filled ones through a cut
 * by fillAmount, where cornerRadius and preserveAspect are not read. Outlines are built in the
 * buffer from ui::ShapeScratch and drawn straight away.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/ui/UiShapes.h"
#include "platform/ui/UiTextures.h"

namespace rb {

Rect Image::AspectFit(const Rect& rect) const {
  const UiTextureData* data = UiTextures::Get().Data(texture);
  if (!data || data->width <= 0 || data->height <= 0) return rect;
  // A mirrored uvRect has a negative size, so only its magnitude counts.
  float w = static_cast<float>(data->width) * std::abs(uvRect.size.x);
  float h = static_cast<float>(data->height) * std::abs(uvRect.size.y);
  if (w <= 0.0f || h <= 0.0f || rect.size.y <= 0.0f) return rect;
  float aspect = w / h;
  Vec2 size = rect.size;
  // With aspect 1, a 200x100 box is too wide and shrinks to 100x100; a 100x200 box loses height
  // instead.
  if (size.x / size.y > aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  return Rect::FromCenter(rect.center(), size);
}

void Image::Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const {
  Color c = color * tint;
  if (c.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  if (type == ImageType::Simple) {
    Rect r = rect;
    if (preserveAspect) r = AspectFit(rect);
    if (cornerRadius > 0.0f) {
      std::vector<Vec2>& outline = ui::ShapeScratch();
      ui::RoundedRectOutline(r, cornerRadius, outline);
      ui::AddMappedPolygon(list, mapping, outline, r, uvRect, c, texture);
    } else {
      ui::AddMappedRect(list, mapping, r, uvRect, c, texture);
    }
    return;
  }
  float f = Clamp01(fillAmount);
  if (f <= 0.0f) return;
  if (fillMethod == FillMethod::Radial360) {
    std::vector<Vec2>& outline = ui::ShapeScratch();
    ui::RadialFillOutline(rect, f, fillOrigin, fillClockwise, outline);
    ui::AddMappedPolygon(list, mapping, outline, rect, uvRect, c, texture);
    return;
  }
  // Cut the rectangle and its texture window by the same fraction.
  Rect part = rect, uv = uvRect;
  if (fillMethod == FillMethod::Horizontal) {
    part.size.x *= f;
    uv.size.x *= f;
    // The far edge stays put: at f = 0.25 a 200 wide box from x = 0 starts at 150 and a full
    // uvRect at 0.75, so the picture is uncovered, not squeezed.
    if (fillOrigin == 1) {
      part.min.x = rect.max().x - part.size.x;
      uv.min.x = uvRect.max().x - uv.size.x;
    }
  } else {
    part.size.y *= f;
    uv.size.y *= f;
    if (fillOrigin == 0) {  // from the bottom
      part.min.y = rect.max().y - part.size.y;
      uv.min.y = uvRect.max().y - uv.size.y;
    }
  }
  ui::AddMappedRect(list, mapping, part, uv, c, texture);
}

}  // namespace rb
