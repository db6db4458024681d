#pragma once
// Process-wide look of the 3D view: ambient light, distance fog, shadows and the
// render scale (the 3D view is drawn at this fraction of the window size and
// scaled up; the UI always draws at full size). Scene builders set ambient and
// fog; the graphics-quality level sets shadows and render scale.

#include <optional>

#include "platform/math/Math.h"

namespace rb {

// The shading of the 3D view. Plain is the low-cost look: flat-lit colours
// and textures, a 4-tap shadow, a gradient sky. Detailed adds what the
// materials ask for (facades, moving water), soft shadows, sky-lit ambient
// light, and a sun and clouds in the sky.
enum class ShadingLook { Plain, Detailed };

struct RenderSettings {
  Vec3 ambientLight{0.42f, 0.45f, 0.52f};
  bool fog = true;
  Vec3 fogColor{0.62f, 0.74f, 0.86f};
  float fogStartDistance = 150.0f;
  float fogEndDistance = 700.0f;
  bool shadows = true;
  float shadowDistance = 120.0f;  // shadows are cast within this range of the camera
  int shadowMapSize = 2048;
  float renderScale = 1.0f;  // 0.25 .. 1
  int msaaSamples = 4;       // edge smoothing of the 3D view: 0 (off), 2, 4 or 8
  ShadingLook look = ShadingLook::Detailed;
  // When set, every quality level keeps this look (benchmarks compare the
  // two looks at one level).
  std::optional<ShadingLook> forcedLook;
  float cloudCover = 0.45f;  // share of the detailed sky under cloud, 0 to 1

  static RenderSettings& current();
  // Graphics-quality levels 1 (lowest) to 3: 1 the plain look without
  // shadows at 60 % scale, 2 the detailed look with soft shadows from a 1024
  // map at 85 %, 3 the detailed look with soft shadows from a 2048 map at full
  // scale with 4x edge smoothing.
  // Values outside 1..3 are clamped.
  void ApplyQualityLevel(int level);
  // Back to the defaults (tests, scene changes that want a clean slate).
  void Reset() { *this = RenderSettings{}; }
  ShadingLook effectiveLook() const { return forcedLook.value_or(look); }
};

}  // namespace rb
