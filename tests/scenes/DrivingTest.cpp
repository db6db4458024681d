// The shipped gameplay scene played with the real bus: driving with the
// "Vertical" axis into a checkpoint, into the river and the lake, over a
// bridge, into the barrier at a road's end and off the edge of the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "missions/CheckpointTrigger.h"
#include "missions/MissionScene.h"
#include "missions/PickUpItem.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/BuildList.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

TEST(Driving, TheBusReachesCheckpointsAndHazardsOfTheShippedCity) {
  struct Case {
    int level;
    Vec3 start;
    float heading;
    MissionPhase phase;  // after the drive
    const char* reason;  // lose reason, "" when not lost
    int checkpoint;      // stage index after the drive
  };
  // Level 2 starts with a passenger pick-up at (-240, 0). The river runs
  // north-south over x 176..224 with bridges on the roads at z 240, 80 and
  // -80; the roads at z 160, 0 and -160 end at it in barriers. The lake
  // spans x 165..315, z -315..-165; the play area ends at x and z 320.
  for (const Case& c : {Case{2, Vec3(-240, 0.5f, -40), 0.0f, MissionPhase::Playing, "", 1},
                        Case{1, Vec3(160, 0.5f, 40), 90.0f, MissionPhase::Lost, "Avoid Getting In Water", 0},
                        Case{1, Vec3(150, 0.5f, -200), 90.0f, MissionPhase::Lost, "Avoid Getting In Water", 0},
                        Case{1, Vec3(140, 0.5f, 80), 90.0f, MissionPhase::Lost, "Out Of Play", 0},
                        Case{1, Vec3(130, 0.5f, 0), 90.0f, MissionPhase::Playing, "", 0},
                        Case{1, Vec3(0, 0.5f, 280), 0.0f, MissionPhase::Lost, "Out Of Play", 0}}) {
    FreshStores stores;
    Engine engine;
    ASSERT_NE(LoadShippedGamePlay(engine, 1, c.level), nullptr);
    GameManager& gm = *GameManager::instance;
    gm.OkayLevelStart();
    engine.Step(0.5f);  // settle on the wheels
    gm.BusPlayer->transform().SetPositionAndRotation(c.start, Euler(0.0f, c.heading, 0.0f));
    engine.Step(0.5f);
    std::vector<Ref<GameObject>> pickups;
    for (auto* item : gm.ActiveLevel->Checkpoints[0]->GetComponentsInChildren<PickUpItem>())
      pickups.emplace_back(item->gameObject());
    // Full throttle, and a stop at the passengers' checkpoint once inside it.
    const Vec3 stop =
        gm.ActiveLevel->Checkpoints[0]->GetComponentInChildren<CheckpointTrigger>()
            ? gm.ActiveLevel->Checkpoints[0]->GetComponentInChildren<CheckpointTrigger>()->transform().position()
            : Vec3(1e9f);
    for (int i = 0; i < 60 * 10 && gm.phase() == MissionPhase::Playing && gm.ActiveLevel->currentCheckpoint() == 0;
         ++i) {
      Vec3 at = gm.BusPlayer->transform().position();
      float speed = Length(gm.BusPlayer->GetComponent<Rigidbody>()->velocity());
      bool braking = std::hypot(at.x - stop.x, at.z - stop.z) < std::max(3.0f, speed * speed / 30.0f);
      engine.input().SetAxis(InputSource::Script, "Vertical", !braking ? 1.0f : speed > 0.5f ? -1.0f : 0.0f);
      engine.Step(1.0f / 60.0f);
    }
    engine.input().SetAxis(InputSource::Script, "Vertical", 0.0f);
    engine.Step(2.0f);
    EXPECT_EQ(gm.phase(), c.phase) << c.level << " " << c.reason << " bus at " << gm.BusPlayer->transform().position().x
                                   << ", " << gm.BusPlayer->transform().position().z;
    EXPECT_EQ(gm.loseReason(), c.reason);
    // However many of the bus's colliders cross the line, the loss is reported once.
    EXPECT_EQ(CountEvents("Start Lost Level " + std::to_string(c.level)), c.phase == MissionPhase::Lost ? 1 : 0);
    EXPECT_EQ(gm.ActiveLevel->currentCheckpoint(), c.checkpoint);
    // On the road the bus stays on its wheels (off the edge of the map it may drop).
    if (std::string(c.reason) != "Out Of Play") {
      EXPECT_GT(gm.BusPlayer->transform().position().y, -1.0f) << c.level << " " << c.reason;
    }
    // Level 2's pick-up stage has crates on the way; those the bus drove through are gone.
    if (c.level == 2) {
      ASSERT_EQ(pickups.size(), 2u);
      EXPECT_FALSE(pickups[0]) << "the crate on the way";
      EXPECT_TRUE(pickups[1]) << "the crate behind the start stays";
    }
  }
}

TEST(Driving, ARampOfThePlazaThrowsTheBusIntoTheAir) {
  // The plaza on the east bank has ramps climbing north from z 101 to 111;
  // the one at x 265 is driven at from the bridge road at z 80.
  FreshStores stores;
  Engine engine;
  ASSERT_NE(LoadShippedGamePlay(engine, 1, 2), nullptr);
  GameManager& gm = *GameManager::instance;
  gm.OkayLevelStart();
  engine.Step(0.5f);
  Transform& bus = gm.BusPlayer->transform();
  bus.SetPositionAndRotation(Vec3(265.0f, 0.5f, 65.0f), Euler(0.0f, 0.0f, 0.0f));
  engine.Step(0.5f);
  const float road = bus.position().y;
  float highest = road, highestZ = 0.0f;
  engine.input().SetAxis(InputSource::Script, "Vertical", 1.0f);
  for (int i = 0; i < 60 * 4; ++i) {
    engine.Step(1.0f / 60.0f);
    if (bus.position().y > highest) highest = bus.position().y, highestZ = bus.position().z;
  }
  engine.input().SetAxis(InputSource::Script, "Vertical", 0.0f);
  engine.Step(3.0f);
  EXPECT_GT(highest - road, 2.5f) << "up the ramp and off its top";
  EXPECT_GT(highestZ, 108.0f) << "highest at or past the ramp's top";
  EXPECT_EQ(gm.phase(), MissionPhase::Playing) << gm.loseReason();
  EXPECT_NEAR(bus.position().y, road, 0.6f) << "down on its wheels again";
}

}  // namespace
}  // namespace rb::test
