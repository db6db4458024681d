/*
 * Turns rectangles into point outlines in canvas units, then maps points to the screen and hands
 * them to the draw list as convex shapes or quads. The outline functions refill a vector the
 * caller owns, and the by-value forms wrap them. Texture coordinates come from the points before
 * mapping, so the canvas's placement does not affect them.
 */
#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

namespace rb::ui {

void RoundedRectOutline(const Rect& r, float radius, std::vector<Vec2>& out) {
  out.clear();
  radius = std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) * 0.5f);
  Vec2 a = r.min, b = r.max();
  if (radius <= 0.0f) {
    out.insert(out.end(), {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}});
    return;
  }
  // Each corner gets seven points, both arc ends included, so a rounded outline has 28. The
  // straight edges are the gaps between one arc's last point and the next arc's first.
  constexpr int kSteps = 6;
  // Corner centres clockwise from the top-left, with the angle each arc starts at.
  const Vec2 centres[4] = {{a.x + radius, a.y + radius},
                           {b.x - radius, a.y + radius},
                           {b.x - radius, b.y - radius},
                           {a.x + radius, b.y - radius}};
  for (int c = 0; c < 4; ++c) {
    // With y down, growing angles turn clockwise: corner 0 runs from 180 degrees (left edge) to
    // 270 (top edge).
    float start = 180.0f + 90.0f * static_cast<float>(c);
    for (int i = 0; i <= kSteps; ++i) {
      float deg = (start + 90.0f * static_cast<float>(i) / kSteps) * kDeg2Rad;
      out.push_back(centres[c] + Vec2(std::cos(deg), std::sin(deg)) * radius);
    }
  }
}

std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius) {
  std::vector<Vec2> out;
  RoundedRectOutline(r, radius, out);
  return out;
}

void RadialFillOutline(const Rect& r, float amount, int origin, bool clockwise, std::vector<Vec2>& out) {
  amount = Clamp01(amount);
  Vec2 c = r.center();
  Vec2 half = r.size * 0.5f;
  out.clear();
  out.push_back(c);
  // Stopping here leaves the centre alone, which fills nothing, and keeps zero half sizes out of
  // the divisions below.
  if (amount <= 0.0f || half.x <= 0.0f || half.y <= 0.0f) return;
  // Angles in degrees clockwise from straight up on screen (y down).
  auto boundary = [&](float deg) {
    float rad = deg * kDeg2Rad;
    Vec2 d{std::sin(rad), -std::cos(rad)};
    // Stretches the direction to the first side it meets: with half sizes 100 and 50, 90 degrees
    // gives t = 100 and 0 degrees gives 50.
    float t = 1.0f / std::max(std::abs(d.x) / half.x, std::abs(d.y) / half.y);
    return c + d * t;
  };
  float corner = std::atan2(half.x, half.y) * kRad2Deg;
  const float corners[4] = {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner};
  // The double modulo also wraps negative origins: -1 becomes 3, a start of 270 degrees.
  float start = 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
  float sweep = 360.0f * amount;
  // Walk the sweep in its own frame (0..sweep), adding each corner passed, so
  // every fan triangle spans one straight piece of the border.
  float steps[6] = {0.0f, sweep};
  // The two sweep ends plus at most four corners exactly fill the six slots.
  int count = 2;
  for (float k : corners) {
    float rel = clockwise ? k - start : start - k;
    // Wraps into 0 to 360: on a square, clockwise from 90, the corner at 45 becomes 315, so only a
    // sweep beyond 315 includes it.
    rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
    if (rel > 0.0f && rel < sweep) steps[count++] = rel;
  }
  std::sort(steps, steps + count);
  for (int i = 0; i < count; ++i) out.push_back(boundary(clockwise ? start + steps[i] : start - steps[i]));
}

std::vector<Vec2> RadialFillOutline(const Rect& r, float amount, int origin, bool clockwise) {
  std::vector<Vec2> out;
  RadialFillOutline(r, amount, origin, clockwise, out);
  return out;
}

// Each call on a thread returns the same vector, so finish with one shape before building the
// next.
std::vector<Vec2>& ShapeScratch() {
  thread_local std::vector<Vec2> points;
  return points;
}

static Vec2 UvOf(Vec2 p, const Rect& r, const Rect& uv) {
  Vec2 t{r.size.x > 0.0f ? (p.x - r.min.x) / r.size.x : 0.0f, r.size.y > 0.0f ? (p.y - r.min.y) / r.size.y : 0.0f};
  return uv.min + t * uv.size;
}

void AddMappedPolygon(UiDrawList& list, const CanvasMapping& mapping, const std::vector<Vec2>& points, const Rect& r,
                      const Rect& uv, const Color& color, UiTextureId texture) {
  thread_local std::vector<Vec2> pos, uvs;  // kept: a steady frame allocates nothing
  pos.clear();
  uvs.clear();
  for (Vec2 p : points) {
    pos.push_back(mapping.Map(p));
    uvs.push_back(UvOf(p, r, uv));
  }
  list.AddConvex(pos, uvs, color, texture);
}

void AddMappedRect(UiDrawList& list, const CanvasMapping& mapping, const Rect& r, const Rect& uv, const Color& color,
                   UiTextureId texture) {
  Vec2 a = r.min, b = r.max();
  Vec2 ua = uv.min, ub = uv.max();
  list.AddQuad({mapping.Map({a.x, a.y}), mapping.Map({b.x, a.y}), mapping.Map({b.x, b.y}), mapping.Map({a.x, b.y})},
               {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}}, color, texture);
}

}  // namespace rb::ui
