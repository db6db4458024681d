// Viewports in the scaled target and the shadow map's fit around the view.
#include <gtest/gtest.h>

#include "platform/render/gl/FrameMath.h"

namespace rb {
namespace {

using gl::PixelRect;

TEST(FrameMath, ScaledTargetFollowsRenderScaleWithinLimits) {
  struct Case {
    float scale;
    PixelRect expected;
  } cases[] = {
      {1.0f, {0, 0, 1280, 720}}, {0.85f, {0, 0, 1088, 612}},
      {0.6f, {0, 0, 768, 432}},  {0.1f, {0, 0, 320, 180}},  // clamped to a quarter
      {3.0f, {0, 0, 1280, 720}},                            // never above the window
  };
  for (const Case& c : cases) EXPECT_EQ(gl::ScaledTarget(1280, 720, c.scale), c.expected) << c.scale;
  EXPECT_EQ(gl::ScaledTarget(1, 1, 0.25f), (PixelRect{0, 0, 1, 1}));
}

TEST(FrameMath, ViewportRectsFlipToBottomLeftPixels) {
  struct Case {
    ViewportRect rect;
    int w, h;
    PixelRect expected;
  } cases[] = {
      {{0, 0, 1, 1}, 1280, 720, {0, 0, 1280, 720}},
      // A picture-in-picture in the top-right corner sits high in GL's rows.
      {{0.7f, 0.05f, 0.28f, 0.28f}, 1280, 720, {896, 482, 358, 202}},
      // The same rect in a target at 60 % keeps its place.
      {{0.7f, 0.05f, 0.28f, 0.28f}, 768, 432, {538, 289, 215, 121}},
      // Bottom-left quarter.
      {{0, 0.5f, 0.5f, 0.5f}, 1000, 500, {0, 0, 500, 250}},
      // Parts outside the window are cut off.
      {{0.75f, -0.5f, 0.5f, 1.0f}, 1000, 500, {750, 250, 250, 250}},
  };
  for (const Case& c : cases) {
    PixelRect got = gl::ViewportPixels(c.rect, c.w, c.h);
    EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
  }
}

TEST(FrameMath, UiClipsBecomeScissorBoxesFromTheBottom) {
  struct Case {
    Vec2 min, size;
    int height;
    PixelRect expected;
  } cases[] = {
      {{0, 0}, {1280, 720}, 720, {0, 0, 1280, 720}},
      {{100, 50}, {200, 100}, 720, {100, 570, 200, 100}},
      // Half pixels round outwards.
      {{10.5f, 20.25f}, {5.0f, 5.0f}, 100, {10, 74, 6, 6}},
      {{40, 40}, {0, 30}, 100, {40, 30, 0, 30}},  // no width: nothing passes
  };
  for (const Case& c : cases) {
    PixelRect got = gl::ScissorPixels(c.min, c.size, c.height);
    EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
  }
}

// Every point a camera sees out to the shadow distance lands inside the light's
// clip box, for several views and sun directions.
TEST(FrameMath, ShadowMatrixHoldsTheWholeViewSlice) {
  struct Case {
    Vec3 position;
    Vec3 euler;
    float fov, aspect, distance;
    Vec3 sunEuler;
  } cases[] = {
      {{0, 7, -12}, {25, 0, 0}, 60, 16.0f / 9.0f, 120, {50, 30, 0}},
      {{300, 40, -80}, {10, 135, 0}, 75, 2.0f, 60, {80, -60, 0}},
      {{-50, 2, 900}, {-20, 270, 15}, 45, 0.75f, 200, {35, 200, 0}},
      {{0, 10, 0}, {90, 0, 0}, 60, 1.0f, 50, {90, 0, 0}},  // straight down, sun overhead
  };
  for (const Case& c : cases) {
    gl::ShadowView view{c.position, Euler(c.euler), c.fov, c.aspect, c.distance};
    Vec3 sun = Euler(c.sunEuler) * Vec3(0, 0, 1);
    Mat4 m = gl::FitShadowMatrix(view, sun, 2048);
    float t = std::tan(c.fov * kDeg2Rad * 0.5f);
    for (float z : {0.3f, c.distance * 0.5f, c.distance})
      for (float sx : {-1.0f, 0.0f, 1.0f})
        for (float sy : {-1.0f, 0.0f, 1.0f}) {
          Vec3 local(sx * z * t * c.aspect, sy * z * t, z);
          Vec3 world = c.position + Euler(c.euler) * local;
          Vec4 clip = m * Vec4(world, 1.0f);
          Vec3 ndc = Vec3(clip) / clip.w;
          EXPECT_LE(std::abs(ndc.x), 1.0f) << world.x << "," << world.y << "," << world.z;
          EXPECT_LE(std::abs(ndc.y), 1.0f);
          EXPECT_GT(ndc.z, -1.0f);
          EXPECT_LT(ndc.z, 1.0f);
        }
    // A caster up to 200 units towards the sun from any point of the slice
    // still fits in depth (tall buildings outside the view throw shadows in).
    Vec3 high = c.position + Euler(c.euler) * Vec3(t * c.distance * c.aspect, t * c.distance, c.distance) -
                sun * 199.0f;
    Vec4 clip = m * Vec4(high, 1.0f);
    EXPECT_GT(clip.z / clip.w, -1.0f);
    // Nearer the sun means smaller depth: shadow tests compare against it.
    Vec3 a = c.position + Euler(c.euler) * Vec3(0, 0, 5.0f);
    float za = (m * Vec4(a, 1)).z, zb = (m * Vec4(a + sun * 3.0f, 1)).z;
    EXPECT_LT(za, zb);
  }
}

TEST(FrameMath, SpheresAgainstTheSunsBox) {
  gl::ShadowView view{{0, 7, -12}, Euler(25, 0, 0), 60, 16.0f / 9.0f, 120};
  Vec3 sun = Euler(50, 30, 0) * Vec3(0, 0, 1);
  Mat4 m = gl::FitShadowMatrix(view, sun, 2048);
  struct Case {
    Vec3 centre;
    float radius;
    bool touches;
  } cases[] = {
      {{0, 0, 40}, 1.0f, true},                     // in the middle of the view
      {{0, 0, 2000}, 5.0f, false},                  // far down the road
      {{-1000, 0, 0}, 5.0f, false},                 // far to the side
      {Vec3(0, 0, 40) - sun * 150.0f, 2.0f, true},  // up towards the sun, shading the view
      {{0, 0, 2000}, 2000.0f, true},                // big enough to reach in
  };
  for (const Case& c : cases)
    EXPECT_EQ(gl::SphereTouchesClipBox(m, c.centre, c.radius), c.touches) << c.centre.x << "," << c.centre.z;
}

TEST(FrameMath, ShadowMatrixMovesInWholeTexels) {
  // Moving the camera by less than a texel leaves the light's grid where it was,
  // so the edges of shadows do not crawl.
  gl::ShadowView view{{0, 7, -12}, Euler(25, 0, 0), 60, 16.0f / 9.0f, 120};
  Vec3 sun = Euler(50, 30, 0) * Vec3(0, 0, 1);
  Mat4 a = gl::FitShadowMatrix(view, sun, 2048);
  Vec3 probe(1, 0, 3);
  Vec4 pa = a * Vec4(probe, 1);
  int moved = 0;
  for (int i = 1; i <= 20; ++i) {
    view.cameraPosition.x += 0.013f;
    Mat4 b = gl::FitShadowMatrix(view, sun, 2048);
    Vec4 pb = b * Vec4(probe, 1);
    // In texels of a 2048 map over clip space width 2.
    float dx = (pb.x - pa.x) * 1024.0f, dy = (pb.y - pa.y) * 1024.0f;
    EXPECT_NEAR(dx, std::round(dx), 0.02f);
    EXPECT_NEAR(dy, std::round(dy), 0.02f);
    if (std::abs(dx) > 0.5f || std::abs(dy) > 0.5f) ++moved;
  }
  EXPECT_GT(moved, 0);  // it does follow the camera
}

}  // namespace
}  // namespace rb
