// Rect layout on screen canvases of different sizes, as the draw list shows it.
#include <gtest/gtest.h>

#include <cmath>

#include "UiBench.h"
#include "platform/ui/Image.h"

namespace rb::test {
namespace {

// Compares position and size separately, each within 0.05 of a pixel, because the expected values
// pass through square roots and float scaling. The checks are non-fatal, so a wrong box reports
// all its bad numbers and the remaining cases still run; the label tells which case failed.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.min.x, want.min.x, 0.05f) << what;
  EXPECT_NEAR(got.min.y, want.min.y, 0.05f) << what;
  EXPECT_NEAR(got.size.x, want.size.x, 0.05f) << what;
  EXPECT_NEAR(got.size.y, want.size.y, 0.05f) << what;
}

// The screen box of one image after a real frame.
Rect DrawnBox(Vec2 screen, const std::function<void(RectTransform&)>& place, float match = 0.5f) {
  // Each call builds its own bench, so no canvas or box carries over from one case to the next.
  UiBench bench(screen);
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = match;
    GameObject& box = s.CreateObject("Box", &canvas.transform());
    // The RectTransform is added bare, so whatever the callback leaves unset keeps its default.
    place(box.AddComponent<RectTransform>());
    box.AddComponent<Image>();
  });
  bench.Frame();
  // Four vertices mean a single quad, so the bounds of the whole list are those of the box. A
  // fatal assert cannot be used here, as the function returns a value.
  EXPECT_EQ(bench.list().vertices().size(), 4u);
  return bench.list().Bounds();
}

struct LayoutCase {
  const char* what;
  Vec2 screen;
  // Anchors are fractions of the parent, y growing downwards; position and sizeDelta are in canvas
  // units. The size is the anchor span plus sizeDelta, and the pivot is the point of the box that
  // position places. For the first case: 1280 - 20 - 200 = 1060 and 720 - 20 - 100 = 600.
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect expected;  // screen pixels
};

TEST(LayoutTest, AnchorsPivotsAndOffsetsFollowTheScreen) {
  // These screens all share the 16:9 shape of the 1280x720 reference, so width and height give the
  // same scale and the match value has no effect. The top bar is scaled by 1920 / 1280 = 1.5,
  // making 80 units 120 pixels.
  const LayoutCase cases[] = {
      {"bottom-right corner at reference size",
       {1280, 720},
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -20},
       {200, 100},
       {{1060, 600}, {200, 100}}},
      {"bottom-right corner on a screen twice as big",
       {2560, 1440},
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -20},
       {200, 100},
       {{2120, 1200}, {400, 200}}},
      {"bottom-right corner on a half-size screen",
       {640, 360},
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -20},
       {200, 100},
       {{530, 300}, {100, 50}}},
      {"centred box with its pivot at the top-left",
       {1280, 720},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {10, 5},
       {100, 50},
       {{650, 365}, {100, 50}}},
      {"stretched with a 20-unit margin",
       {1280, 720},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {{20, 20}, {1240, 680}}},
      {"stretched with a 20-unit margin, doubled screen",
       {2560, 1440},
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -40},
       {{40, 40}, {2480, 1360}}},
      {"a top bar across the width", {1920, 1080}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}, {{0, 0}, {1920, 120}}},
  };
  for (const LayoutCase& c : cases) {
    Rect got = DrawnBox(c.screen, [&](RectTransform& rt) {
      rt.anchorMin = c.anchorMin;
      rt.anchorMax = c.anchorMax;
      rt.pivot = c.pivot;
      rt.anchoredPosition = c.position;
      rt.sizeDelta = c.sizeDelta;
    });
    ExpectRect(got, c.expected, c.what);
  }
}

TEST(LayoutTest, OtherAspectRatiosScaleByTheBlendOfWidthAndHeight) {
  // Half width, half height: the scale is the geometric mean of the two ratios,
  // and a corner box keeps its margins to that scale.
  struct Case {
    Vec2 screen;
    // 0 scales by width alone, 1 by height alone: 2400x1080 gives 1.875 or 1.5, and about 1.68 at
    // 0.5.
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1024, 768}, 0.5f, std::sqrt((1024.0f / 1280.0f) * (768.0f / 720.0f))},
      {{2400, 1080}, 0.5f, std::sqrt((2400.0f / 1280.0f) * (1080.0f / 720.0f))},
      {{2400, 1080}, 0.0f, 2400.0f / 1280.0f},
      {{2400, 1080}, 1.0f, 1080.0f / 720.0f},
  };
  for (const Case& c : cases) {
    Rect got = DrawnBox(
        c.screen,
        [](RectTransform& rt) {
          rt.Place({1, 1}, {-20, -20}, {200, 100});
        },
        c.match);
    float s = c.scale;
    // 220 and 120 are the box size plus its 20-unit margin, measured back from the bottom-right
    // corner. At scale 1.875 the left edge is 2400 - 412.5 = 1987.5.
    ExpectRect(got, {{c.screen.x - 220 * s, c.screen.y - 120 * s}, {200 * s, 100 * s}}, "corner box");
  }
}

TEST(LayoutTest, ChildrenLayOutInsideTheirParentsRectangle) {
  UiBench bench({2560, 1440});
  Image* inner = nullptr;
  bench.Load([&](Scene& s) {
    GameObject& canvas = MakeCanvas(s, "Canvas");
    GameObject& panel = MakeBox(s, "Panel", canvas, {0, 0}, {100, 50}, {400, 300});
    // No graphic on the panel: only the child draws.
    GameObject& child = s.CreateObject("Fill", &panel.transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.anchorMin = {0.5f, 0};
    rt.anchorMax = {1, 1};
    // Pivot and position stay at their defaults; the expected 5 units on each side need a centred
    // pivot and no offset.
    rt.sizeDelta = {-10, -10};
    inner = &child.AddComponent<Image>();
  });
  // Stops the test if the scene callback has not run, before an empty draw list could confuse the
  // result.
  ASSERT_NE(inner, nullptr);
  bench.Frame();
  // Panel in canvas units: (100,50) 400x300. Right half less 5 on each side:
  // (305,55) 190x290; doubled on screen.
  ExpectRect(bench.list().Bounds(), {{610, 110}, {380, 580}}, "right half of the panel");
}

}  // namespace
}  // namespace rb::test
