#pragma once
// The layout of a UI object inside its parent's rectangle. Anchors are
// fractions of the parent rectangle (0,0 = its top-left, 1,1 = its
// bottom-right); when both anchors meet, sizeDelta is the size, otherwise the
// rectangle stretches between them and sizeDelta is added to that span.
// anchoredPosition moves the pivot from the anchor point (y grows downwards).
// Units are canvas units: the 1280x720 reference of a screen canvas.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent: anchors at the corners, no offsets.
  void Stretch();
  // A fixed-size box at one anchor point of the parent (pivot at the same point).
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  // This rectangle inside a parent rectangle, both in canvas units.
  Rect RectIn(const Rect& parent) const;
  // This rectangle relative to its canvas's top-left, in canvas units. The
  // chain of parents with a RectTransform up to the canvas is laid out first.
  Rect rect(Vec2 screenSize) const;
  // The same in screen pixels for a screen canvas (canvas units x scale). A
  // world canvas has no fixed screen box: ask the frame's UiFrameLayout.
  Rect ScreenRect(Vec2 screenSize) const;
  // The canvas this object draws on: the nearest Canvas at or above it.
  Canvas* canvas() const;
};

}  // namespace rb
