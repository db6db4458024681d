// The city's airfield: open from end to end, reachable by road, the cargo
// plane cycling on its apron; the plane's landing checkpoint, and the harm a
// crash does.

#include <gtest/gtest.h>

#include "missions/MissionScene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "scenes/city/AirfieldDistrict.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/LevelFile.h"
#include "scenes/prefabs/PlanePrefab.h"
#include "support/ShippedGamePlay.h"
#include "vehicles/CargoPlaneController.h"
#include "vehicles/PlaneController.h"
#include "vehicles/PlaneCrashDamage.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct City {
  // A plane mission on the shipped city: the plane at `start`, one stage.
  explicit City(Pose start, StageDefinition stage) {
    LevelDefinition level = TestLevel(start, 500, {stage});
    level.vehicle = "plane";
    LoadTestLevel(engine, level);
    PressStartOk(engine);
  }
  GameManager& gm() const { return *GameManager::instance; }
  GameObject& plane() const { return *engine.activeScene()->Find("Plane"); }
  Rigidbody& body() const { return *plane().GetComponent<Rigidbody>(); }
  void Seconds(float s) { engine.Step(s, kFrame); }

  FreshStores stores;
  Engine engine;
};

StageDefinition Landing(Vec3 at) {
  StageDefinition stage;
  stage.kind = StageKind::Trigger;
  stage.trigger = "DropOffPlane";
  stage.volume = Box{at, Vec3(30.0f, 12.0f, 80.0f)};
  return stage;
}

Runway ShippedRunway() { return RunwayOf(*ShippedLevelFile().world.airfield); }

TEST(AirfieldDistrict, TheRunwayIsOpenEndToEndAndTheCityRoadsLeadToIt) {
  Runway runway = ShippedRunway();
  City city({runway.south, Vec3(0.0f)}, Landing(runway.north + Vec3(0.0f, 3.0f, -60.0f)));
  for (float height : {0.5f, 1.5f, 4.0f}) {
    Vec3 from = runway.south + Vec3(0.0f, height, 0.0f);
    Vec3 along = runway.north - runway.south;
    RaycastHit hit;
    // Across the strip too, at both ends and the middle: wingspan and more.
    EXPECT_FALSE(Physics::Raycast(from, along, Length(along), Physics::kDefaultRaycastLayers, hit))
        << "the strip is blocked at height " << height << " by " << hit.gameObject().path();
    for (float t : {0.05f, 0.5f, 0.95f}) {
      Vec3 mid = from + along * t - Vec3(kRunwayWidth * 0.5f, 0.0f, 0.0f);
      EXPECT_FALSE(Physics::Raycast(mid, vec3::right, kRunwayWidth, Physics::kDefaultRaycastLayers, hit))
          << "blocked across at " << t << " by " << hit.gameObject().path();
    }
  }
  // A street corner of the city joins the runway over the enemies' mesh (the
  // autopilot's routes go the same way).
  const NavigationWorld& nav = city.engine.activeScene()->System<NavigationWorld>();
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav.CalculatePath(Vec3(0.0f, 0.0f, 0.0f), (runway.south + runway.north) * 0.5f, corners));
  EXPECT_LT(Distance(corners.back(), (runway.south + runway.north) * 0.5f), 3.0f);

  GameObject* cargo = city.engine.activeScene()->Find("City/Airfield/CargoPlane");
  ASSERT_NE(cargo, nullptr);
  EXPECT_TRUE(cargo->GetComponent<CargoPlaneController>()->DemoStart) << "it cycles its ramp and gear";
}

// The landing checkpoint on the runway: a pass over it at low height does
// nothing, coming down on the wheels inside it does.
TEST(AirfieldDistrict, TheLandingCheckpointWaitsForThePlaneToLand) {
  Runway runway = ShippedRunway();
  Vec3 pad = (runway.south + runway.north) * 0.5f + Vec3(0.0f, 6.0f, 0.0f);
  City city({runway.south + Vec3(0.0f, 0.0f, 40.0f), Vec3(0.0f)}, Landing(pad));
  Rigidbody& body = city.body();
  auto* plane = city.plane().GetComponent<PlaneController>();
  // Low and fast, 4 units over the strip: the probe sees the ground, the
  // wheels are not on it.
  body.MovePosition(pad + Vec3(0.0f, -6.0f + 4.0f, -60.0f));
  for (int i = 0; i < 150; ++i) {
    body.SetVelocity(Vec3(0.0f, 0.0f, 30.0f));
    city.Seconds(kFrame);
  }
  EXPECT_TRUE(plane->isGrounded());
  EXPECT_EQ(city.gm().ActiveLevel->currentCheckpoint(), 0) << "a low pass is not a landing";
  // Back, and down on the wheels inside it.
  body.MovePosition(pad + Vec3(0.0f, -6.0f + kPlaneRestHeight, 0.0f));
  body.SetVelocity(Vec3(0.0f, 0.0f, 8.0f));
  city.Seconds(2.5f);
  EXPECT_TRUE(plane->onWheels());
  EXPECT_EQ(city.gm().ActiveLevel->currentCheckpoint(), 1) << "landed: the stage is done";
}

TEST(PlaneCrashDamage, OnlyAnImpactAboveTheSafeSpeedHurts) {
  PlaneCrashDamage crash;
  EXPECT_FLOAT_EQ(crash.DamageFor(crash.SafeImpact), 0.0f);
  EXPECT_FLOAT_EQ(crash.DamageFor(crash.SafeImpact - 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(crash.DamageFor(crash.SafeImpact + 10.0f), 10.0f * crash.DamagePerUnit);
}

// Flown into a block of flats at speed, the plane loses health; a gentle
// touchdown on the runway costs nothing.
TEST(PlaneCrashDamage, ABuildingAtSpeedHurtsATouchdownDoesNot) {
  Runway runway = ShippedRunway();
  City city({runway.south + Vec3(0.0f, 0.0f, 40.0f), Vec3(0.0f)}, Landing(runway.north));
  Rigidbody& body = city.body();
  body.MovePosition(runway.south + Vec3(0.0f, 2.5f, 100.0f));
  body.SetVelocity(Vec3(0.0f, -1.5f, 20.0f));
  city.Seconds(2.0f);
  EXPECT_FLOAT_EQ(city.gm().PlayerHealth, 500.0f) << "touched down softly";

  // Level 1's start road runs past a block at (40, 40): fly into its side.
  body.MovePosition(Vec3(0.0f, 10.0f, 40.0f));
  body.SetVelocity(Vec3(30.0f, 0.0f, 0.0f));
  city.plane().transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  city.Seconds(1.5f);
  EXPECT_LT(city.gm().PlayerHealth, 500.0f - 50.0f);
  EXPECT_EQ(city.gm().phase(), MissionPhase::Playing);
}

}  // namespace
}  // namespace rb::test
