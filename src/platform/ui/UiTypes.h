#pragma once
// Small value types of the UI: rectangles, colours, texture ids and alignment.
// UI coordinates are pixels with the origin at the top-left and y pointing down,
// the same as touch positions.

#include <cstdint>

#include "platform/math/Math.h"

namespace rb {

struct Rect {
  Vec2 min{0.0f};   // top-left corner
  Vec2 size{0.0f};  // width, height

  static Rect FromCenter(Vec2 center, Vec2 size) { return {center - size * 0.5f, size}; }
  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
  bool operator==(const Rect&) const = default;
};

// RGBA, each 0 to 1.
using Color = Vec4;
namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
}  // namespace colors

// A texture the UI draws with, registered in UiTextures.
using UiTextureId = uint32_t;
inline constexpr UiTextureId kWhiteTexture = 0;   // one white pixel: plain colour
inline constexpr UiTextureId kFontTexture = 1;    // the glyph atlas (coverage)
inline constexpr UiTextureId kCircleTexture = 2;  // a soft-edged filled disc
// Interface pass marks, white-on-dark-rim so they read over sky and ground.
inline constexpr UiTextureId kCrosshairTexture = 3;  // "crosshair": ring, ticks, dot
inline constexpr UiTextureId kLockOnTexture = 4;     // "lock-on": amber corner brackets
inline constexpr UiTextureId kLockedTexture = 5;     // "locked": red box with brackets

// Where text sits in its rectangle.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace rb
