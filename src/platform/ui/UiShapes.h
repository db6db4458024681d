#pragma once
// Geometry helpers the widgets share: outlines of rounded rectangles and of
// radial fills, in canvas units, and pushing them through a canvas mapping.
// The forms that fill a vector (cleared first) allocate nothing once it has
// room: the widgets keep one for the frame's shapes.

#include <vector>

#include "platform/ui/UiDrawList.h"

namespace rb::ui {

// The outline of r with rounded corners (radius clamped to half the short side).
std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius);
void RoundedRectOutline(const Rect& r, float radius, std::vector<Vec2>& out);
// The centre of r followed by boundary points of the clock-hand sector that
// covers `amount` (0 to 1) of r, starting at `origin` (0 top, 1 right, 2
// bottom, 3 left). Fanning from the first point fills the sector.
std::vector<Vec2> RadialFillOutline(const Rect& r, float amount, int origin, bool clockwise);
void RadialFillOutline(const Rect& r, float amount, int origin, bool clockwise, std::vector<Vec2>& out);
// A vector of points for one shape at a time, kept for the thread.
std::vector<Vec2>& ShapeScratch();
// Maps points and adds them as a fan, texture coordinates from their place in r.
void AddMappedPolygon(UiDrawList& list, const CanvasMapping& mapping, const std::vector<Vec2>& points, const Rect& r,
                      const Rect& uv, const Color& color, UiTextureId texture);
// A mapped rectangle with texture coordinates.
void AddMappedRect(UiDrawList& list, const CanvasMapping& mapping, const Rect& r, const Rect& uv, const Color& color,
                   UiTextureId texture);

}  // namespace rb::ui
