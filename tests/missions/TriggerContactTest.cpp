// Checkpoints, hazards and pickups through real trigger contacts: a body
// tagged "Player" (or not) driven through trigger volumes by the physics world.

#include <gtest/gtest.h>

#include "MissionScene.h"
#include "missions/CheckpointTrigger.h"
#include "missions/OutOfPlay.h"
#include "missions/PickUpItem.h"
#include "missions/WaterCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace rb::test {
namespace {

// A body that slides along without gravity, with box colliders on objects
// tagged `tag` (one on the root, the others on children spread along X).
Rigidbody& Vehicle(const std::string& tag, Vec3 at, Vec3 velocity, int colliders = 1) {
  // Every object of the vehicle gets the tag and a 2-unit box centred on it, so a vehicle's front
  // face lies 1 unit ahead of its position. The contact times in the tests below count on that.
  GameObject& root = CreateGameObject("Vehicle");
  root.SetTag(tag);
  root.transform().SetPosition(at);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  // Without drag the speed stays as set, so the moment of contact is simply distance over speed.
  body.SetDrag(0.0f);
  root.AddComponent<BoxCollider>().SetSize(Vec3(2.0f));
  // The root holds the first box, so the count starts at 1. Parts sit at x 2.5 and 5 for three
  // colliders, which leaves gaps of 0.5 between the boxes.
  for (int i = 1; i < colliders; ++i) {
    GameObject& part = CreateGameObject("Part" + std::to_string(i), &root.transform());
    part.SetTag(tag);
    part.transform().SetLocalPosition(Vec3(2.5f * static_cast<float>(i), 0.0f, 0.0f));
    part.AddComponent<BoxCollider>().SetSize(Vec3(2.0f));
  }
  body.SetVelocity(velocity);
  return body;
}

template <class T>
T& Volume(const std::string& name, Vec3 at, Vec3 size, Transform* parent = nullptr) {
  // The position is set in world space after parenting, so `at` means the same place with or
  // without a parent. The component under test goes on last, when its box is already a trigger.
  GameObject& go = CreateGameObject(name, parent);
  go.transform().SetPosition(at);
  auto& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  return go.AddComponent<T>();
}

TEST(CheckpointTriggers, ThePlayerAdvancesTheLevelOnceEvenWhenReentering) {
  // Three stages leave another checkpoint beyond the first, so an advance counted twice could show
  // up as 2.
  LevelSetup three;
  three.stages = 3;
  three.waves = {};
  {
    const int kind = 0;
    MissionWorld w({three});
    GameManager& gm = w.Start(1);
    w.Play();
    Transform* stage = &w.Find("Levels/Level1/Stage0")->transform();
    Vec3 at(0.0f, 0.0f, 20.0f), size(4.0f);
    CheckpointTrigger* trigger = &Volume<CheckpointTrigger>("Checkpoint", at, size, stage);
    // The trigger's object is gone by the end of the test. The Ref can still be asked then, while
    // the raw pointer must no longer be used.
    Ref<GameObject> triggerObject = trigger->gameObject();
    Rigidbody& bus = Vehicle("Player", Vec3(0.0f), Vec3(0.0f, 0.0f, 20.0f));
    // The volume's near face is at z 18 and the bus's front starts at 1, so contact comes after 17
    // / 20 = 0.85 s. At 1 s the bus stands in the middle of the volume.
    w.Step(1.0f);  // touches the volume at 0.85 s
    EXPECT_TRUE(trigger->fired());
    EXPECT_TRUE(gm.Fader->activeSelf());
    // Back out and in again well within the 1.5 s wait.
    bus.SetVelocity(Vec3(0.0f, 0.0f, -20.0f));
    // Takes the bus from z 20 back to 14, its front at 15 and clear of the volume; the next 0.3 s
    // bring it back inside.
    w.Step(0.3f);
    bus.SetVelocity(Vec3(0.0f, 0.0f, 20.0f));
    w.Step(0.3f);
    bus.SetVelocity(Vec3(0.0f));
    w.Step(0.6f);  // 1.35 s after the first touch
    EXPECT_EQ(gm.ActiveLevel->currentCheckpoint(), 0);
    w.Step(0.3f);
    EXPECT_EQ(gm.ActiveLevel->currentCheckpoint(), 1) << kind;
    EXPECT_TRUE(w.Find("Levels/Level1/Stage1"));
    // The second entry came about 0.6 s after the first, so a wait started by it would have ended
    // within these 3 s and moved the checkpoint on again.
    w.Step(3.0f);
    EXPECT_EQ(gm.ActiveLevel->currentCheckpoint(), 1) << kind;
    EXPECT_FALSE(triggerObject) << "the checkpoint removes itself";
    EXPECT_FALSE(gm.Fader->activeSelf());
  }
}

TEST(CheckpointTriggers, OnlyThePlayerSetsThemOff) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  Transform* stage = &w.Find("Levels/Level1/Stage0")->transform();
  auto& checkpoint = Volume<CheckpointTrigger>("Checkpoint", Vec3(0, 0, 20), Vec3(4.0f), stage);
  auto& water = Volume<WaterCollider>("Water", Vec3(0, 0, 40), Vec3(4.0f));
  auto& pickup = Volume<PickUpItem>("Pickup", Vec3(0, 0, 60), Vec3(4.0f));
  // This area reaches from z -20 to 80, so the other three volumes lie inside it and are crossed
  // before the vehicles leave.
  Volume<OutOfPlay>("PlayArea", Vec3(0, 0, 30), Vec3(20.0f, 20.0f, 100.0f));
  Vehicle("Enemy", Vec3(0.0f), Vec3(0.0f, 0.0f, 30.0f));
  // Set 2 units aside to run next to the first vehicle: its box spans x 1..3 and still cuts the
  // volumes, which span -2..2.
  Vehicle("Vehicle", Vec3(2.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 30.0f));
  w.Step(5.0f);  // through everything and out of the play area
  EXPECT_FALSE(checkpoint.fired());
  EXPECT_FALSE(gm.Fader->activeSelf());
  EXPECT_TRUE(pickup.gameObject().activeSelf());
  EXPECT_EQ(gm.ActiveLevel->currentCheckpoint(), 0);
  EXPECT_EQ(gm.phase(), MissionPhase::Playing);
  (void)water;
}

TEST(OutOfPlay, LeavingThePlayAreaLosesAndEnteringNeverDoes) {
  struct Case {
    Vec3 start, velocity;
    bool lost;
  };
  // The area spans -20..20 on every axis.
  for (const Case& c : {Case{Vec3(0.0f), Vec3(0, 0, 15), true},        // drives out
                        Case{Vec3(0, 0, -40), Vec3(0, 0, 15), false},  // drives in and stays
                        Case{Vec3(0.0f), Vec3(0.0f), false}}) {        // stays inside
    // A new world per case, so a mission lost in one does not carry over into the next.
    MissionWorld w;
    GameManager& gm = w.Start(1);
    w.Play();
    Volume<OutOfPlay>("PlayArea", Vec3(0.0f), Vec3(40.0f));
    Rigidbody& bus = Vehicle("Player", c.start, c.velocity);
    // The vehicle driving out covers 37.5 units and is clear of the area once its centre passes
    // 21, after 1.4 s. The one driving in gets from -40 to -2.5 and is halted there.
    w.Step(2.5f);
    if (!c.lost) bus.SetVelocity(Vec3(0.0f));
    w.Step(1.0f);
    EXPECT_EQ(gm.phase() == MissionPhase::Lost, c.lost) << c.start.z << " " << c.velocity.z;
    if (c.lost) {
      EXPECT_EQ(gm.loseReason(), "Out Of Play");
      EXPECT_EQ(CountEvents("Start Lost Level 1"), 1);
    }
  }
}

TEST(OutOfPlay, ASwappedOutVehicleDoesNotLeaveTheArea) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  Volume<OutOfPlay>("PlayArea", Vec3(0.0f), Vec3(40.0f));
  Rigidbody& bus = Vehicle("Player", Vec3(0.0f), Vec3(0.0f));
  // Lets the area take note of the bus first; otherwise there would be no contact for the
  // deactivation to end.
  w.Step(0.5f);
  bus.gameObject().SetActive(false);  // the stage swaps the bus for another vehicle
  // Deactivating and destroying get a step of their own, so that either one would show if it were
  // taken for driving out.
  w.Step(0.5f);
  Destroy(bus.gameObject());
  w.Step(0.5f);
  EXPECT_EQ(gm.phase(), MissionPhase::Playing);
}

TEST(WaterCollider, SeveralPlayerCollidersInTheWaterLoseOnce) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  auto& lake = Volume<WaterCollider>("Water", Vec3(0, 0, 20), Vec3(30.0f, 4.0f, 6.0f));
  // The three boxes reach x 6 and the lake spans x -15..15, so all of them, and the second body at
  // x -6, meet the water in the same moment, after 16 / 20 = 0.8 s.
  Vehicle("Player", Vec3(0.0f), Vec3(0.0f, 0.0f, 20.0f), 3);
  // A second, separate player body wades in too.
  Vehicle("Player", Vec3(-6.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 20.0f));
  w.Step(2.0f);
  EXPECT_EQ(gm.phase(), MissionPhase::Lost);
  EXPECT_EQ(gm.loseReason(), "Avoid Getting In Water");
  EXPECT_EQ(gm.LoseReasonText->text, "Avoid Getting In Water");
  EXPECT_EQ(CountEvents("Start Lost Level 1"), 1);
  (void)lake;
}

TEST(PickUpItem, VanishesShortlyAfterThePlayerTouchesIt) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  auto& pickup = Volume<PickUpItem>("Pickup", Vec3(0, 0, 10), Vec3(3.0f));
  Ref<GameObject> item = pickup.gameObject();
  Rigidbody& bus = Vehicle("Player", Vec3(0, 0, 6.0f), Vec3(0.0f, 0.0f, 10.0f));
  // Contact comes after 1.5 / 10 = 0.15 s, so the item has been touched for 0.05 s here and must
  // still exist. The next step ends 0.3 s after the touch, when it must be gone.
  w.Step(0.2f);
  bus.SetVelocity(Vec3(0.0f));
  ASSERT_TRUE(item);
  w.Step(0.25f);
  EXPECT_FALSE(item);
  EXPECT_FLOAT_EQ(gm.PlayerHealth, 1000.0f);
  // Only the 0.2 + 0.25 s stepped are missing from the 120, so the pickup grants no extra time.
  EXPECT_NEAR(gm.TimeSlice, 120.0f - 0.45f, 1e-3f);
}

}  // namespace
}  // namespace rb::test
