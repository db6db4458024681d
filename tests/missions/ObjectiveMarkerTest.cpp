// Where the objective marker goes on the screen: over its target inside the
// safe area, else on the area's edge towards it, behind the camera turned
// round, with the margins scaled to the screen's height.

#include <gtest/gtest.h>

#include "missions/ObjectiveMarker.h"

namespace rb::test {
namespace {

TEST(ObjectiveMarker, SitsOnItsTargetOrOnTheSafeAreasEdgeTowardsIt) {
  // On a 1280x720 screen the safe area is x 70..920, y 150..470 (centre 495,
  // 310): clear of the top panels, the stick and the button column.
  struct Case {
    const char* what;
    Vec3 point;
    Vec2 screen;
    bool onScreen;
    Vec2 at;
    Vec2 direction;
  };
  const Case cases[] = {
      {"in view", {500, 300, 40}, {1280, 720}, true, {500, 300}, {0, 1}},
      {"over the fire buttons", {1100, 400, 40}, {1280, 720}, false, {920, 373.2f}, {0.9891f, 0.1471f}},
      {"far to the right", {5000, 310, 40}, {1280, 720}, false, {920, 310}, {1, 0}},
      {"above the panels", {495, 60, 40}, {1280, 720}, false, {495, 150}, {0, -1}},
      {"down a diagonal", {495 + 2000, 310 + 2000, 40}, {1280, 720}, false, {495 + 160, 470}, {0.7071f, 0.7071f}},
      {"straight behind", {495, 310, -30}, {1280, 720}, false, {495, 470}, {0, 1}},
      {"behind, seen on the left", {100, 310, -30}, {1280, 720}, false, {920, 310}, {1, 0}},
      {"in view on a screen twice the size", {1000, 600, 40}, {2560, 1440}, true, {1000, 600}, {0, 1}},
      {"right edge on a screen twice the size", {9000, 620, 40}, {2560, 1440}, false, {1840, 620}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectivePlacement p = PlaceObjectiveMarker(c.point, c.screen);
    EXPECT_EQ(p.onScreen, c.onScreen);
    EXPECT_NEAR(p.at.x, c.at.x, 0.5f);
    EXPECT_NEAR(p.at.y, c.at.y, 0.5f);
    EXPECT_NEAR(p.direction.x, c.direction.x, 1e-3f);
    EXPECT_NEAR(p.direction.y, c.direction.y, 1e-3f);
  }
}

}  // namespace
}  // namespace rb::test
