#pragma once
// A text label drawn with the UI font (DejaVu Sans). fontSize is the line's
// em size in canvas units. Long text wraps at word boundaries inside the
// rectangle when wrap is set; "\n" always breaks a line. Labels let touches
// through by default so a button's caption does not swallow its taps.

#include <string>

#include "platform/ui/Graphic.h"

namespace rb {

class Text : public Graphic {
 public:
  Text() {
    color = colors::black;
    raycastTarget = false;
  }

  std::string text;
  float fontSize = 24.0f;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // A drop shadow under the glyphs (alpha 0: none), offset in canvas units
  // (y down), so light text stays readable over a bright sky.
  Color shadowColor = colors::clear;
  Vec2 shadowOffset{2.0f, 2.0f};

  void SetText(std::string value) { text = std::move(value); }

  // Size of the laid-out text in canvas units, wrapped at maxWidth when wrap
  // is set (pass a huge width for one line).
  Vec2 PreferredSize(float maxWidth = 1e9f) const;

  void Populate(UiDrawList& list, const CanvasMapping& mapping, const Rect& rect, const Color& tint) const override;
};

}  // namespace rb
