// Where the objective marker goes on the screen: over its target in view,
// else on the ring clear of the HUD towards it, behind the camera turned
// round, with the margins scaled to the screen's height.

#include <gtest/gtest.h>

#include "missions/ObjectiveMarker.h"

namespace rb::test {
namespace {

TEST(ObjectiveMarker, SitsOnItsTargetInViewOrOnTheRingTowardsIt) {
  // On a 1280x720 screen a target is in view inside x 40..1240, y 40..680;
  // the ring for the others is x 175..920, y 150..350 (centre 547.5, 250).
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
      {"in view behind the fire buttons", {1100, 400, 40}, {1280, 720}, true, {1100, 400}, {0, 1}},
      {"far to the right", {5000, 250, 40}, {1280, 720}, false, {920, 250}, {1, 0}},
      {"above the top of the screen", {547.5f, 20, 40}, {1280, 720}, false, {547.5f, 150}, {0, -1}},
      {"down a diagonal", {547.5f + 2000, 250 + 2000, 40}, {1280, 720}, false, {547.5f + 100, 350}, {0.7071f, 0.7071f}},
      {"straight behind", {547.5f, 250, -30}, {1280, 720}, false, {547.5f, 350}, {0, 1}},
      {"behind, seen on the left", {100, 250, -30}, {1280, 720}, false, {920, 250}, {1, 0}},
      {"in view on a screen twice the size", {1000, 600, 40}, {2560, 1440}, true, {1000, 600}, {0, 1}},
      {"right edge on a screen twice the size", {9000, 500, 40}, {2560, 1440}, false, {1840, 500}, {1, 0}},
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
