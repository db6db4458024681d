// Where the objective marker goes on the screen: over its target inside the
// safe area, else on the area's edge towards it, behind the camera turned
// round, with the margins scaled to the screen's height.

#include <gtest/gtest.h>

#include "missions/ObjectiveMarker.h"

namespace rb::test {
namespace {

TEST(ObjectiveMarker, SitsOnItsTargetOrOnTheSafeAreasEdgeTowardsIt) {
  // On a 1280x720 screen the safe area is x 70..1210, y 150..570 (centre 640, 360).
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
      {"far to the right", {5000, 360, 40}, {1280, 720}, false, {1210, 360}, {1, 0}},
      {"above the panels", {640, 60, 40}, {1280, 720}, false, {640, 150}, {0, -1}},
      {"down a diagonal", {640 + 2000, 360 + 2000, 40}, {1280, 720}, false, {640 + 210, 570}, {0.7071f, 0.7071f}},
      {"straight behind", {640, 360, -30}, {1280, 720}, false, {640, 570}, {0, 1}},
      {"behind, seen on the left", {100, 360, -30}, {1280, 720}, false, {1210, 360}, {1, 0}},
      {"in view on a screen twice the size", {1000, 600, 40}, {2560, 1440}, true, {1000, 600}, {0, 1}},
      {"right edge on a screen twice the size", {9000, 720, 40}, {2560, 1440}, false, {2420, 720}, {1, 0}},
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
