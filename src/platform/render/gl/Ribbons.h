#pragma once
// Geometry the renderer rebuilds every frame on the CPU: camera-facing ribbons
// for line and trail renderers, and billboards for particles. Plain triangle
// lists (three vertices each) that go into one streamed buffer per kind.

#include <vector>

#include "platform/math/Math.h"

namespace rb {
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
}  // namespace rb

namespace rb::gl {

struct ColorVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

// A strip through points, widths[i] wide at point i, turned about its own
// direction to face the camera. Fewer than two distinct points give nothing.
void AppendRibbon(const std::vector<Vec3>& points, const std::vector<float>& widths, const std::vector<Vec4>& colors,
                  Vec3 cameraPosition, std::vector<ColorVertex>& out);

void AppendLine(const LineRenderer& line, Vec3 cameraPosition, std::vector<ColorVertex>& out);
// The trail from its oldest point to the object's current position; width and
// colour go from the start values at the object to the end values at the point
// `time` seconds old. `now` is the game clock.
void AppendTrail(const TrailRenderer& trail, double now, Vec3 cameraPosition, std::vector<ColorVertex>& out);
// One square per live particle, spanned by the camera's right and up axes.
void AppendParticles(const ParticleSystem& particles, Vec3 cameraRight, Vec3 cameraUp, std::vector<ColorVertex>& out);

}  // namespace rb::gl
