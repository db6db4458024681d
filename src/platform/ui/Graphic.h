#pragma once
// Base of the widgets that draw something (Image, Text). A graphic with
// raycastTarget set "takes touches": it catches a finger that lands on it, so
// widgets behind it do not get the touch. Disabled graphics draw nothing and
// take no touches.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class UiDrawList;
struct CanvasMapping;

class Graphic : public Component {
 public:
  Color color = colors::white;
  bool raycastTarget = true;

  // Adds this graphic's triangles for its rectangle (canvas units); the
  // mapping turns canvas units into screen pixels. tint multiplies color (a
  // button's pressed or disabled look).
  virtual void Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const = 0;
};

}  // namespace rb
