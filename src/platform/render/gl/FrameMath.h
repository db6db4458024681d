#pragma once
// The arithmetic of a frame that needs no GL, kept apart so tests can check it:
// where a camera's viewport lands in the (scaled) render target, and the sun's
// view-projection that fits the shadow map around what the camera sees.

#include "platform/math/Math.h"
#include "platform/render/Camera.h"

namespace rb::gl {

// A rectangle in GL framebuffer pixels: origin bottom-left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The size of the 3D render target for a window and a render scale (0.25..1).
// Never smaller than 1x1.
PixelRect ScaledTarget(int windowWidth, int windowHeight, float renderScale);

// A camera's normalized viewport rect (top-left origin, y down) in the pixels of
// a target of the given size (bottom-left origin), clipped to the target.
PixelRect ViewportPixels(const ViewportRect& rect, int targetWidth, int targetHeight);

// A UI clip rectangle (window pixels, top-left origin, y down) as a GL
// scissor box in a window of the given height; empty rects stay empty.
PixelRect ScissorPixels(Vec2 clipMin, Vec2 clipSize, int windowHeight);

// What the shadow map must cover: the part of the view from the camera out to
// `distance`.
struct ShadowView {
  Vec3 cameraPosition{0.0f};
  Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 16.0f / 9.0f;
  float distance = 120.0f;
};

// An orthographic view-projection along lightDirection (the way the light
// travels) whose clip box holds every point of the view slice, with room behind
// it for casters up to `casterReach` units towards the light. The centre is
// snapped to whole shadow-map texels so shadows do not shimmer as the camera
// moves.
Mat4 FitShadowMatrix(const ShadowView& view, Vec3 lightDirection, int mapSize, float casterReach = 200.0f);

// Whether a sphere reaches into the clip box of a view-projection (any of
// them: the planes are taken from the matrix). Shadow casters outside the
// sun's box are left out of the shadow pass.
bool SphereTouchesClipBox(const Mat4& viewProj, Vec3 centre, float radius);

}  // namespace rb::gl
