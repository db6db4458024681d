/*
 * Turns lines, trails and particles into triangles appended to the caller's vertex list.
 * AppendLine and AppendTrail each reduce their object to parallel lists of points, widths and
 * colours and pass them to AppendRibbon, which builds the strip. AppendParticles makes its squares
 * directly from the camera axes. Nothing here clears the list, so several objects can be gathered
 * in one.
 */
#include "platform/render/gl/Ribbons.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace rb::gl {

void AppendRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths, const std::vector<Vec4>& colors,
                  Vec3 cameraPosition, std::vector<ColorVertex>& out) {
  size_t n = points.size();
  // All three lists are read by the same index, so short ones are rejected; surplus widths or
  // colours are ignored.
  if (n < 2 || widths.size() < n || colors.size() < n) return;
  // Each point's side vector: across the local direction and the view ray.
  std::vector<Vec3> side(n, Vec3(0.0f));
  Vec3 lastSide(0.0f);
  bool any = false;
  for (size_t i = 0; i < n; ++i) {
    // An inner point takes its direction from both neighbours, so the two segments meeting there
    // share one edge. The end points use their single neighbour.
    Vec3 a = points[i == 0 ? 0 : i - 1], b = points[i + 1 < n ? i + 1 : n - 1];
    Vec3 along = b - a;
    Vec3 view = points[i] - cameraPosition;
    Vec3 s = Cross(along, view);
    // The cross product vanishes where the neighbours coincide or the ribbon runs straight along
    // the view ray. Such a point keeps the previous side instead of normalising a near-zero
    // vector.
    if (LengthSquared(s) > 1e-12f) {
      lastSide = Normalized(s);
      any = true;
    }
    side[i] = lastSide;
  }
  if (!any) return;
  // Points before the first usable direction take the first one found.
  Vec3 first(0.0f);
  for (const Vec3& s : side)
    if (LengthSquared(s) > 0.0f) {
      first = s;
      break;
    }
  for (Vec3& s : side) {
    // Only leading points can lack a side, since later ones inherit it, so the first usable one
    // ends the loop.
    if (LengthSquared(s) > 0.0f) break;
    s = first;
  }
  float total = 0.0f;
  for (size_t i = 1; i < n; ++i) total += Distance(points[i - 1], points[i]);
  float run = 0.0f;
  for (size_t i = 0; i + 1 < n; ++i) {
    float seg = Distance(points[i], points[i + 1]);
    // u follows distance, not point index: points at 0, 1 and 4 along a line get u of 0, 0.25 and
    // 1.
    float u0 = total > 0.0f ? run / total : 0.0f;
    run += seg;
    float u1 = total > 0.0f ? run / total : 1.0f;
    Vec3 a0 = points[i] - side[i] * (widths[i] * 0.5f), a1 = points[i] + side[i] * (widths[i] * 0.5f);
    Vec3 b0 = points[i + 1] - side[i + 1] * (widths[i + 1] * 0.5f);
    Vec3 b1 = points[i + 1] + side[i + 1] * (widths[i + 1] * 0.5f);
    ColorVertex va0{a0, {u0, 0.0f}, colors[i]}, va1{a1, {u0, 1.0f}, colors[i]};
    ColorVertex vb0{b0, {u1, 0.0f}, colors[i + 1]}, vb1{b1, {u1, 1.0f}, colors[i + 1]};
    out.insert(out.end(), {va0, vb0, vb1, va0, vb1, va1});
  }
}

void AppendLine(const LineRenderer& line, Vec3 cameraPosition, std::vector<ColorVertex>& out) {
  std::vector<Vec3> points = line.WorldPositions();
  size_t n = points.size();
  if (n < 2) return;
  std::vector<float> widths(n);
  std::vector<Vec4> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // The blend goes by index, whatever the spacing: four points get 0, 1/3, 2/3 and 1. The check
    // above keeps n - 1 from being zero.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    widths[i] = Lerp(line.startWidth, line.endWidth, t);
    colors[i] = line.startColor + (line.endColor - line.startColor) * t;
  }
  AppendRibbon(points, widths, colors, cameraPosition, out);
}

void AppendTrail(const TrailRenderer& trail, double now, Vec3 cameraPosition, std::vector<ColorVertex>& out) {
  if (trail.time <= 0.0f) return;
  std::vector<Vec3> points;
  std::vector<float> ages;
  for (const TrailRenderer::Point& p : trail.points()) {
    points.push_back(p.position);
    // Subtracted as doubles before narrowing, so small ages stay precise when the clock is large.
    ages.push_back(static_cast<float>(now - p.birth));
  }
  // The head follows the object between recorded points.
  Vec3 head = trail.transform().position();
  // Skipped when the newest point already sits at the head, which avoids a segment of almost no
  // length.
  if (points.empty() || Distance(points.back(), head) > 1e-4f) {
    points.push_back(head);
    ages.push_back(0.0f);
  }
  size_t n = points.size();
  if (n < 2) return;
  std::vector<float> widths(n);
  std::vector<Vec4> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // With a time of 2, an age of 0.5 gives 0.25, and any age past 2 stays at the end values.
    float t = Clamp01(ages[i] / trail.time);
    widths[i] = Lerp(trail.startWidth, trail.endWidth, t);
    colors[i] = trail.startColor + (trail.endColor - trail.startColor) * t;
  }
  AppendRibbon(points, widths, colors, cameraPosition, out);
}

void AppendParticles(const ParticleSystem& particles, Vec3 cameraRight, Vec3 cameraUp, std::vector<ColorVertex>& out) {
  for (const ParticleSystem::Particle& p : particles.particles()) {
    // Half the size, because the corners are offset both ways from the centre.
    float h = particles.SizeOf(p) * 0.5f;
    if (h <= 0.0f) continue;
    Vec4 c = particles.ColorOf(p);
    if (c.a <= 0.0f) continue;
    Vec3 r = cameraRight * h, u = cameraUp * h;
    ColorVertex bl{p.position - r - u, {0, 1}, c}, br{p.position + r - u, {1, 1}, c};
    ColorVertex tr{p.position + r + u, {1, 0}, c}, tl{p.position - r + u, {0, 0}, c};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
  }
}

}  // namespace rb::gl
