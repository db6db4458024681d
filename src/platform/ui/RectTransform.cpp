/*
 * Resolves anchors, pivot and offsets into rectangles. rect climbs recursively to an object with
 * its own canvas or without a RectTransform parent, then RectIn applies each level on the way back
 * down. Nothing is cached, so every call walks the chain again.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace rb {

void RectTransform::Stretch() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 lo = parent.min + parent.size * anchorMin;
  Vec2 hi = parent.min + parent.size * anchorMax;
  // Anchors 0 and 1 in a 400 wide parent with sizeDelta -20 give 380; equal anchors make sizeDelta
  // the size itself.
  Vec2 size = hi - lo + sizeDelta;
  // The pivot sits at the anchor span's pivot point plus the offset.
  Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  return {pivotAt - size * pivot, size};
}

Rect RectTransform::rect(Vec2 screenSize) const {
  if (Canvas* own = GetComponent<Canvas>()) return {Vec2(0.0f), own->CanvasSize(screenSize)};
  Transform* parent = transform().parent();
  RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  Rect outer;
  if (parentRect) {
    outer = parentRect->rect(screenSize);
  } else if (Canvas* c = canvas()) {
    outer = {Vec2(0.0f), c->CanvasSize(screenSize)};
  } else {
    outer = {Vec2(0.0f), screenSize};
  }
  return RectIn(outer);
}

Rect RectTransform::ScreenRect(Vec2 screenSize) const {
  Rect r = rect(screenSize);
  Canvas* c = canvas();
  // Without a canvas, rect started from screenSize, so its units are already pixels.
  float s = c ? c->ScaleFactor(screenSize) : 1.0f;
  return {r.min * s, r.size * s};
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace rb
