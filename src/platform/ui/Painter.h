#pragma once
// The immediate interface pass: components draw into it from OnInterface after
// the canvases (crosshairs, lock boxes and their labels). Coordinates are
// screen pixels, origin top-left, y down, the same as touches. What is drawn
// here lies over every canvas, or over the canvases before the scene's
// InterfaceLayer and under those after it.

#include <string_view>

#include "platform/ui/UiDrawList.h"

namespace rb {

class Painter {
 public:
  Painter(UiDrawList& list, Vec2 screenSize) : list_(&list), screenSize_(screenSize) {}

  Vec2 screenSize() const { return screenSize_; }
  UiDrawList& list() { return *list_; }

  void DrawRect(const Rect& r, const Color& color);
  // An outline inside r, thickness pixels wide (lock boxes).
  void DrawFrame(const Rect& r, const Color& color, float thickness = 2.0f);
  void DrawLine(Vec2 a, Vec2 b, const Color& color, float thickness = 2.0f);
  // Text in r with the UI font at pixelSize; wraps at r's width.
  void DrawText(const Rect& r, std::string_view text, float pixelSize, const Color& color,
                TextAlignment alignment = TextAlignment::UpperLeft);
  void DrawTexture(const Rect& r, UiTextureId texture, const Color& tint = colors::white);
  // A texture of this size centred on a point (crosshairs, lock boxes).
  void DrawTextureCentered(Vec2 centre, Vec2 size, UiTextureId texture, const Color& tint = colors::white);
  // Everything drawn until PopClip is cut to r.
  void PushClip(const Rect& r) { list_->PushClip(r); }
  void PopClip() { list_->PopClip(); }

 private:
  UiDrawList* list_;
  Vec2 screenSize_;
};

}  // namespace rb
