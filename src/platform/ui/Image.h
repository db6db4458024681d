#pragma once
// A coloured, optionally textured rectangle. A filled image shows only the
// fillAmount part of itself, cut horizontally, vertically or like a clock hand
// (radial 360): loading bars, cooldown rings.

#include "platform/ui/Graphic.h"

namespace rb {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  UiTextureId texture = kWhiteTexture;
  Rect uvRect{{0.0f, 0.0f}, {1.0f, 1.0f}};  // the part of the texture shown
  float cornerRadius = 0.0f;                // rounded corners (Simple only), canvas units
  // Simple images: shrink to the shown texture part's aspect ratio, centred in
  // the rectangle, so icons are never stretched.
  bool preserveAspect = false;

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the
  // bottom, 1 from the top. Radial: the hand starts at 0 top, 1 right,
  // 2 bottom, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;  // 0 to 1; values outside are clamped when drawn

  void Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const override;
  // The largest box with the texture's aspect centred in rect.
  Rect AspectFit(const Rect& rect) const;
};

}  // namespace rb
