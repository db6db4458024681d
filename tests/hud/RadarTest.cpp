// The radar: where the world lands on it, and what it draws in the shipped
// mission.

#include <gtest/gtest.h>

#include "enemies/EnemyLabel.h"
#include "hud/Radar.h"
#include "missions/LevelStats.h"
#include "missions/MissionScene.h"
#include "platform/ui/Painter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

// The point is the offset turned so that whatever the view faces lies straight up, in pixels where
// y grows downwards, so ahead means a negative y. With a heading of 90 the view looks east: an
// offset of (10, 0) lands at (0, -10), while north (0, 10) has moved round to the left at (-10,
// 0).
TEST(RadarTest, TheViewsHeadingPointsUp) {
  struct Case {
    const char* what;
    Vec2 offset;    // metres, world x and z
    float heading;  // of the view
    Vec2 point;     // pixels at one pixel a metre
  };
  const Case cases[] = {{"ahead, looking north", {0, 10}, 0, {0, -10}},
                        {"east, looking north", {10, 0}, 0, {10, 0}},
                        {"east, looking east", {10, 0}, 90, {0, -10}},
                        {"north, looking east", {0, 10}, 90, {-10, 0}},
                        {"north, looking south", {0, 10}, 180, {0, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 p = RadarPoint(c.offset, c.heading, 1.0f);
    EXPECT_NEAR(p.x, c.point.x, 1e-4f);
    EXPECT_NEAR(p.y, c.point.y, 1e-4f);
  }
  // 10 metres ahead at 2.5 pixels a metre is 25 pixels, negative because up is negative y.
  EXPECT_NEAR(RadarPoint({0, 10}, 0, 2.5f).y, -25.0f, 1e-4f) << "scaled by the pixels per metre";
}

// A point past the limit is scaled as a whole, so its direction from the centre is kept. For (100,
// -200) and a limit of 50 the larger part is 200, the factor is 50 / 200 = 0.25 and the result
// (25, -50). The limit holds for each axis and not for the length, which makes the rim a square.
TEST(RadarTest, MarksOutOfReachSitOnTheRim) {
  bool clamped = false;
  EXPECT_EQ(OnRadarRim({10, -20}, 50, clamped), Vec2(10, -20));
  EXPECT_FALSE(clamped);
  Vec2 p = OnRadarRim({100, -200}, 50, clamped);
  EXPECT_TRUE(clamped);
  EXPECT_NEAR(p.x, 25.0f, 1e-4f);
  EXPECT_NEAR(p.y, -50.0f, 1e-4f);
}

TEST(RadarTest, InPlayItDrawsInsideItsCornerWithTheWaterAndTheEnemies) {
  FreshStores stores;
  Engine engine;
  ASSERT_NE(LoadShippedGamePlay(engine, 1, 1), nullptr);
  Radar* radar = engine.activeScene()->FindObjectsOfType<Radar>().front();
  ASSERT_NE(radar, nullptr);
  EXPECT_FALSE(radar->Water.empty()) << "the lake and the river";
  const Vec2 screen(1280.0f, 720.0f);

  // This draw has to come before OkayLevelStart, while the start screen is still up. A separate
  // list keeps it apart from the one inspected below.
  UiDrawList beforePlay;
  Painter start(beforePlay, screen);
  radar->OnInterface(start);
  EXPECT_TRUE(beforePlay.empty()) << "nothing over the start screen";

  GameManager::instance->OkayLevelStart();
  engine.Step(0.2f);
  // The roster the dots come from holds the wave in play, and only it.
  const GameObject* wave = GameManager::instance->ActiveLevel->currentStage();
  EXPECT_EQ(engine.activeScene()->System<EnemyRoster>().labels().size(),
            wave->GetComponentsInChildren<EnemyLabel>().size());
  UiDrawList list;
  Painter painter(list, screen);
  radar->OnInterface(painter);
  ASSERT_FALSE(list.empty());
  // On a 1280 by 720 screen the bounds below mean a right edge left of 192 pixels, a top below 108
  // and a bottom above 288.
  Rect box = radar->GetComponent<RectTransform>()->ScreenRect(screen);
  EXPECT_LT(box.max().x, screen.x * 0.15f) << "in the top left corner, under the bars";
  EXPECT_GT(box.min.y, screen.y * 0.15f);
  EXPECT_LT(box.max().y, screen.y * 0.4f);
  // Whatever may reach past the corner (the water) is cut to it.
  auto inside = [&](const Rect& r) {
    // One pixel of slack on each side allows for rounding and for strokes lying on the edge.
    return r.min.x >= box.min.x - 1.0f && r.min.y >= box.min.y - 1.0f && r.max().x <= box.max().x + 1.0f &&
           r.max().y <= box.max().y + 1.0f;
  };
  for (const UiDrawCommand& c : list.commands()) {
    // A clipped command may have vertices outside the box, so its clip rectangle is what has to
    // fit and its vertices are skipped.
    if (c.clipped) {
      EXPECT_TRUE(inside(c.clip));
      continue;
    }
    // An unclipped command has nothing to cut it, so each vertex its index range reaches is
    // tested, as a rectangle of size zero.
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      Vec2 p = list.vertices()[list.indices()[i]].position;
      EXPECT_TRUE(inside({p, Vec2(0.0f)})) << p.x << ", " << p.y;
    }
  }
}

}  // namespace
}  // namespace rb::test
