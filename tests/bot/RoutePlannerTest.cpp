// Routes through the shipped city: they keep out of the water the navigation
// mesh knows nothing about, stay inside the play area and keep off the walls.

#include <gtest/gtest.h>

#include "bot/RoutePlanner.h"
#include "missions/GameManager.h"
#include "missions/MissionScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Prefs.h"
#include "scenes/BuildList.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

TEST(SegmentCrosses, TellsSegmentsThroughARectangleFromThoseBesideIt) {
  const GroundRect rect{0, 0, 10, 10};
  struct Case {
    Vec3 a, b;
    bool crosses;
  };
  const Case cases[] = {
      {{-5, 0, 5}, {15, 0, 5}, true},     // straight through
      {{-5, 0, -5}, {15, 0, 15}, true},   // corner to corner
      {{-5, 0, 11}, {15, 0, 11}, false},  // along beside it
      {{-5, 0, 5}, {-1, 0, 5}, false},    // stops short
      {{5, 0, 5}, {5, 0, 6}, true},       // wholly inside
      {{-5, 0, 8}, {8, 0, -5}, true},     // clips a corner
      {{-5, 0, 4}, {4, 0, -5}, false},    // passes the corner outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.z << ")-(" << c.b.x << "," << c.b.z << ")");
    EXPECT_EQ(SegmentCrosses(c.a, c.b, rect), c.crosses);
    EXPECT_EQ(SegmentCrosses(c.b, c.a, rect), c.crosses);
  }
}

class CityRoutes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadShippedGamePlay(engine, 2), nullptr);
    planner.Capture(*engine.activeScene());
    ASSERT_TRUE(planner.hasNavMesh());
    ASSERT_TRUE(planner.hasPlayArea());
    ASSERT_FALSE(planner.water().empty()) << "the shipped city has a lake and a river";
  }

  FreshStores stores;
  Engine engine;
  RoutePlanner planner;
};

TEST_F(CityRoutes, RoutesAcrossTheWaterStayDryInsideThePlayArea) {
  // The river runs north-south over x 176..224 into the lake (x 165..315,
  // z -315..-165); its bridges carry the roads at z 240, 80 and -80. Each
  // trip starts on one side of the water and ends on the other.
  const std::pair<Vec3, Vec3> trips[] = {
      {{140, 0.5f, -240}, {240, 0.5f, -140}},  // round the lake and over the southern bridge
      {{240, 0.5f, -140}, {140, 0.5f, -240}},  // and back
      {{160, 0.5f, 160}, {240, 0.5f, 160}},    // a road that ends at the river: over a bridge
      {{240, 0.5f, 0}, {152, 0.5f, -240}},     // east bank to the lake's west shore
  };
  ASSERT_GE(planner.water().size(), 2u) << "the lake and the river between its bridges";
  for (const auto& [from, to] : trips) {
    SCOPED_TRACE(testing::Message() << "(" << from.x << "," << from.z << ") to (" << to.x << "," << to.z << ")");
    ASSERT_FALSE(planner.Unsafe(from, 0.0f));
    ASSERT_FALSE(planner.Unsafe(to, 0.0f));
    std::vector<Vec3> route = planner.Plan(from, to);
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.front(), from);
    EXPECT_LT(Length(Vec3(route.back().x - to.x, 0, route.back().z - to.z)), 1.0f);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      for (const GroundRect& water : planner.water()) {
        const GroundRect keepOut = water.Grown(RoutePlanner::kWaterMargin - 0.01f);
        EXPECT_FALSE(SegmentCrosses(route[i], route[i + 1], keepOut))
            << "leg " << i << " (" << route[i].x << "," << route[i].z << ")-(" << route[i + 1].x << ","
            << route[i + 1].z << ") goes through the water at x " << water.minX << ".." << water.maxX << ", z "
            << water.minZ << ".." << water.maxZ;
      }
      EXPECT_FALSE(planner.Unsafe(route[i], 0.0f));
    }
  }
}

TEST_F(CityRoutes, TurnsAroundBlocksKeepRoomForTheBus) {
  // Between opposite corners of the city the route turns round many blocks;
  // no corner of it is within a bus's width of a wall.
  const std::pair<Vec3, Vec3> trips[] = {
      {{-240, 0.5f, 240}, {240, 0.5f, 80}},
      {{-160, 0.5f, -240}, {80, 0.5f, 240}},
      {{0, 0.5f, 0}, {-240, 0.5f, -160}},
  };
  const float clearance = 2.5f;
  for (const auto& [from, to] : trips) {
    SCOPED_TRACE(testing::Message() << "(" << from.x << "," << from.z << ") to (" << to.x << "," << to.z << ")");
    std::vector<Vec3> route = planner.Plan(from, to);
    ASSERT_GE(route.size(), 3u) << "the trip should turn";
    for (size_t i = 1; i + 1 < route.size(); ++i) {
      int walls = 0;
      for (Collider* c : Physics::OverlapSphere(Vec3(route[i].x, 2.0f + clearance, route[i].z), clearance))
        if (!c->isTrigger() && !c->gameObject().CompareTag("Player")) ++walls;
      EXPECT_EQ(walls, 0) << "corner " << i << " (" << route[i].x << "," << route[i].z << ") hugs a wall";
    }
  }
}

TEST_F(CityRoutes, SafePointsLieOnDryLandInsideThePlayArea) {
  const GroundRect& lake = planner.water().front();
  const GroundRect& area = planner.playArea();
  const Vec3 points[] = {
      {(lake.minX + lake.maxX) * 0.5f, 0, (lake.minZ + lake.maxZ) * 0.5f},  // the middle of the lake
      {lake.minX + 1.0f, 0, lake.maxZ - 1.0f},                              // just in from its shore
      {area.maxX + 30.0f, 0, 0},                                            // off the map
      {area.minX - 5.0f, 0, area.minZ - 5.0f},                              // off a corner of the map
  };
  for (const Vec3& p : points) {
    SCOPED_TRACE(testing::Message() << "(" << p.x << "," << p.z << ")");
    Vec3 safe = planner.SafePoint(p, 4.0f);
    EXPECT_FALSE(planner.Unsafe(safe, 3.9f)) << "(" << safe.x << "," << safe.z << ")";
    EXPECT_LT(Length(safe - p), 120.0f) << "moved further than the nearest shore";
  }
  Vec3 dry(0, 0.5f, 0);
  EXPECT_EQ(planner.SafePoint(dry, 4.0f), dry);
}

}  // namespace
}  // namespace rb::test
