// Trigger and collision callbacks through real Bullet contacts.
#include "PhysicsTestScene.h"

namespace rb::test {
namespace {

using ContactTest = PhysicsScene;

// A ball without gravity flying at 5 units/s along +X through a 2-unit trigger
// box centred at the origin.
struct Flyby {
  GameObject* trigger;
  GameObject* ball;
};

Flyby MakeFlyby(Scene& scene) {
  GameObject& trigger = scene.CreateObject("Zone");
  auto& box = trigger.AddComponent<BoxCollider>();
  box.SetSize(Vec3(2.0f));
  box.SetIsTrigger(true);
  trigger.AddComponent<ContactLog>();
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition(Vec3(-4.0f, 0.0f, 0.0f));
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  ball.AddComponent<ContactLog>();
  body.SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
  return {&trigger, &ball};
}

TEST_F(ContactTest, TriggerReportsEnterThenStayEveryStepThenExitOnBothObjects) {
  Flyby f = MakeFlyby(scene());
  auto* zoneLog = f.trigger->GetComponent<ContactLog>();
  auto* ballLog = f.ball->GetComponent<ContactLog>();
  Seconds(3.0f);  // 15 units: in, through and out

  EXPECT_EQ(zoneLog->Sequence(), "enter stay exit");
  EXPECT_EQ(zoneLog->Count("enter"), 1);
  EXPECT_EQ(zoneLog->Count("exit"), 1);
  // The ball overlaps the box over 3 units (2 + its diameter) = 0.6 s = 30 steps;
  // the entering step reports enter, the others stay.
  EXPECT_NEAR(zoneLog->Count("stay"), 29, 2);
  EXPECT_EQ(zoneLog->Count("collision"), 0) << "a trigger pushes nothing and reports no collision";
  for (auto& e : zoneLog->events) EXPECT_EQ(e.other, f.ball->GetComponent<SphereCollider>());
  // The ball sees the same story with the trigger as the other collider.
  EXPECT_EQ(ballLog->Sequence(), "enter stay exit");
  EXPECT_EQ(ballLog->Count("stay"), zoneLog->Count("stay"));
  for (auto& e : ballLog->events) EXPECT_EQ(e.other, f.trigger->GetComponent<BoxCollider>());
  EXPECT_NEAR(f.ball->GetComponent<Rigidbody>()->velocity().x, 5.0f, 1e-3f) << "the trigger must not slow the ball";
}

// Ending an overlap by taking the collider out of the world is silent.
TEST_F(ContactTest, NoExitWhenTheOtherColliderIsDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(GameObject& ball)> end;
  };
  std::vector<Case> cases = {
      {"collider disabled", [](GameObject& b) { b.GetComponent<SphereCollider>()->SetEnabled(false); }},
      {"object deactivated", [](GameObject& b) { b.SetActive(false); }},
      {"object destroyed", [](GameObject& b) { Destroy(b); }},
      {"collider destroyed", [](GameObject& b) { Destroy(*b.GetComponent<SphereCollider>()); }},
      {"body destroyed with its object's parent", [](GameObject& b) { Destroy(b.transform().parent()->gameObject()); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = StaticBox("Zone", Vec3(0.0f), Vec3(4.0f), true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& holder = Object("Holder", Vec3(0.0f));
    Ref<GameObject> holderRef(holder);
    GameObject& ball = Object("Ball", Vec3(0.0f, 0.0f, 0.0f), &holder.transform());
    ball.AddComponent<Rigidbody>().SetUseGravity(false);
    ball.AddComponent<SphereCollider>();
    Steps(3);
    ASSERT_EQ(zoneLog.Count("enter"), 1);
    c.end(ball);
    Steps(5);
    EXPECT_EQ(zoneLog.Count("exit"), 0);
    int stays = zoneLog.Count("stay");
    Steps(3);
    EXPECT_EQ(zoneLog.Count("stay"), stays) << "the overlap is over";
    Destroy(zone);
    if (GameObject* h = holderRef.get()) Destroy(*h);
    Steps(1);
  }
}

TEST_F(ContactTest, ReenabledColliderEntersAgain) {
  GameObject& zone = StaticBox("Zone", Vec3(0.0f), Vec3(4.0f), true);
  auto& log = zone.AddComponent<ContactLog>();
  GameObject& ball = Object("Ball", Vec3(0.0f));
  ball.AddComponent<Rigidbody>().SetUseGravity(false);
  auto& sphere = ball.AddComponent<SphereCollider>();
  Steps(2);
  sphere.SetEnabled(false);
  Steps(2);
  sphere.SetEnabled(true);
  Steps(2);
  EXPECT_EQ(log.Count("enter"), 2);
  EXPECT_EQ(log.Count("exit"), 0);
}

// Which pairs report: one side needs a rigid body (kinematic counts).
TEST_F(ContactTest, TriggerPairsReportOnlyWhenOneSideHasABody) {
  struct Case {
    const char* name;
    bool triggerHasBody;
    bool otherHasBody;
    bool otherKinematic;
    bool otherIsTrigger;
    bool reports;
  };
  std::vector<Case> cases = {
      {"static trigger, static solid", false, false, false, false, false},
      {"static trigger, static trigger", false, false, false, true, false},
      {"static trigger, dynamic body", false, true, false, false, true},
      {"static trigger, kinematic body", false, true, true, false, true},
      {"trigger on a body, static solid", true, false, false, false, true},
      {"static trigger, trigger on a body", false, true, false, true, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& zone = StaticBox("Zone", Vec3(0.0f), Vec3(4.0f), true);
    if (c.triggerHasBody) zone.AddComponent<Rigidbody>().SetUseGravity(false);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& other = StaticBox("Other", Vec3(0.5f, 0.0f, 0.0f), Vec3(1.0f), c.otherIsTrigger);
    if (c.otherHasBody) {
      auto& body = other.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetIsKinematic(c.otherKinematic);
    }
    auto& otherLog = other.AddComponent<ContactLog>();
    Steps(3);
    EXPECT_EQ(zoneLog.Count("enter"), c.reports ? 1 : 0);
    EXPECT_EQ(otherLog.Count("enter"), c.reports ? 1 : 0);
    EXPECT_EQ(zoneLog.Count("stay") > 0, c.reports);
    Destroy(zone);
    Destroy(other);
    Steps(1);
  }
}

TEST_F(ContactTest, CollisionEnterOnceWithPointNormalAndImpactVelocity) {
  GameObject& ground = Ground();
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& box = BoxBody("Crate", Vec3(0.0f, 3.0f, 0.0f));
  auto& boxLog = box.AddComponent<ContactLog>();
  Seconds(3.0f);  // falls, lands and rests

  ASSERT_EQ(boxLog.Count("collision"), 1) << "a resting contact reports its start only";
  ASSERT_EQ(groundLog.Count("collision"), 1);
  const Collision& hit = boxLog.events[0].collision;
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.15f);  // the landing step sinks in a little
  EXPECT_GT(hit.normal.y, 0.99f) << "the normal points towards the receiver";
  // Fallen 2.5 units: about 7 units/s downwards at impact.
  EXPECT_NEAR(hit.relativeVelocity.y, -7.0f, 0.5f);
  const Collision& seenByGround = groundLog.events[0].collision;
  EXPECT_EQ(seenByGround.collider, box.GetComponent<BoxCollider>());
  EXPECT_EQ(seenByGround.rigidbody, box.GetComponent<Rigidbody>());
  EXPECT_LT(seenByGround.normal.y, -0.99f);
  EXPECT_NEAR(seenByGround.relativeVelocity.y, 7.0f, 0.5f);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << "it rests on the ground";
}

// Callbacks that destroy or deactivate things mid-dispatch: later callbacks of
// the same step skip the dead, nothing crashes, nothing reports twice.
TEST_F(ContactTest, CallbacksMayDestroyAndDeactivateObjects) {
  GameObject& zone = StaticBox("Zone", Vec3(0.0f), Vec3(6.0f), true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  std::vector<GameObject*> balls;
  for (int i = 0; i < 4; ++i) {
    GameObject& b = Object("Ball" + std::to_string(i), Vec3(-5.0f, 0.0f, 1.2f * i - 1.8f));
    auto& body = b.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    b.AddComponent<SphereCollider>();
    body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
    balls.push_back(&b);
  }
  // The first ball to enter destroys itself and deactivates the next one.
  int reactions = 0;
  const Collider* gone = nullptr;  // compared, never read: it is freed at frame end
  zoneLog.react = [&](const std::string& kind, Collider& other) {
    if (kind != "enter" || reactions++ > 0) return;
    gone = &other;
    GameObject& self = other.gameObject();
    for (GameObject* b : balls)
      if (b != &self && b->activeSelf()) {
        b->SetActive(false);
        break;
      }
    Destroy(self);
  };
  Seconds(2.0f);
  EXPECT_EQ(zoneLog.Count("enter"), 3) << "the deactivated ball never enters";
  EXPECT_EQ(zoneLog.Count("exit"), 2) << "the destroyed ball leaves silently";
  int fromGone = 0;
  for (auto& e : zoneLog.events) fromGone += e.other == gone;
  EXPECT_EQ(fromGone, 1) << "the destroyed ball's enter was its last event";
}

// A sleeping body keeps its overlap while nothing moves, and a trigger that
// code moves away from it still ends the overlap.
TEST_F(ContactTest, TriggerMovedAwayFromASleepingBodyExits) {
  Ground();
  GameObject& zone = StaticBox("Zone", Vec3(0.0f, 1.0f, 0.0f), Vec3(4.0f), true);
  auto& log = zone.AddComponent<ContactLog>();
  GameObject& crate = BoxBody("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Seconds(4.0f);
  ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  int stays = log.Count("stay");
  Steps(10);
  EXPECT_EQ(log.Count("stay"), stays + 10) << "stay goes on every step while it sleeps inside";
  EXPECT_EQ(log.Count("exit"), 0);
  zone.transform().SetPosition(Vec3(30.0f, 1.0f, 0.0f));
  Steps(3);
  EXPECT_EQ(log.Count("exit"), 1);
  EXPECT_EQ(log.Sequence(), "enter stay exit");
}

// A trigger holds nothing up, so moving one wakes nothing; it still sees a
// sleeping body it is moved onto.
TEST_F(ContactTest, TriggerMovedOntoASleepingBodyEntersAndLetsItSleep) {
  Ground();
  GameObject& zone = StaticBox("Zone", Vec3(30.0f, 1.0f, 0.0f), Vec3(4.0f), true);
  auto& log = zone.AddComponent<ContactLog>();
  GameObject& crate = BoxBody("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Seconds(4.0f);
  ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  zone.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  Steps(2);
  EXPECT_EQ(log.Sequence(), "enter stay");
  EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
}

// A layer the matrix keeps from itself: its bodies pass through each other,
// and still stand on other layers.
TEST_F(ContactTest, ALayerThatIgnoresItselfStillMeetsTheOthers) {
  constexpr int kCrowd = 20;
  Physics::IgnoreLayerCollision(kCrowd, kCrowd);
  Ground();
  GameObject& lower = BoxBody("Lower", Vec3(0.0f, 0.5f, 0.0f));
  GameObject& upper = BoxBody("Upper", Vec3(0.0f, 3.0f, 0.0f));
  lower.SetLayer(kCrowd);
  upper.SetLayer(kCrowd);
  auto& log = upper.AddComponent<ContactLog>();
  Seconds(2.0f);
  EXPECT_NEAR(upper.transform().position().y, 0.5f, 0.05f) << "it fell through the other onto the ground";
  EXPECT_EQ(log.Count("collision"), 1) << "the ground only";
  Physics::IgnoreLayerCollision(kCrowd, kCrowd, false);
}

TEST_F(ContactTest, DisabledComponentsGetNoCallbacks) {
  GameObject& zone = StaticBox("Zone", Vec3(0.0f), Vec3(4.0f), true);
  auto& off = zone.AddComponent<ContactLog>();
  auto& on = zone.AddComponent<ContactLog>();
  off.SetEnabled(false);
  GameObject& ball = Object("Ball", Vec3(0.0f));
  ball.AddComponent<Rigidbody>().SetUseGravity(false);
  ball.AddComponent<SphereCollider>();
  Steps(3);
  EXPECT_EQ(off.events.size(), 0u);
  EXPECT_EQ(on.Count("enter"), 1);
}

// A body's child colliders are part of it: they move with it, and their
// contacts also reach the body's object.
TEST_F(ContactTest, ChildCollidersMoveWithTheirBodyAndReportToIt) {
  Ground();
  GameObject& car = Object("Car", Vec3(0.0f, 5.0f, 0.0f));
  auto& body = car.AddComponent<Rigidbody>();
  auto& carLog = car.AddComponent<ContactLog>();
  GameObject& left = Object("Left", Vec3(-2.0f, 5.0f, 0.0f), &car.transform());
  auto& leftBox = AddBox(left, Vec3(1.0f));
  GameObject& right = Object("Right", Vec3(2.0f, 5.0f, 0.0f), &car.transform());
  AddBox(right, Vec3(1.0f));
  Steps(1);
  EXPECT_EQ(leftBox.attachedRigidbody(), &body);
  body.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  Seconds(2.0f);

  // The body fell, landed on both children and slid; the children kept their
  // places on it all the way.
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(left.transform().position().x, car.transform().position().x - 2.0f, 1e-3f);
  RaycastHit hit;
  Vec3 above = left.transform().position() + Vec3(0.0f, 5.0f, 0.0f);
  ASSERT_TRUE(Physics::Raycast(above, vec3::down, 10.0f, Physics::kDefaultRaycastLayers, hit));
  EXPECT_EQ(hit.collider, &leftBox);
  EXPECT_EQ(hit.rigidbody(), &body);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
  EXPECT_EQ(carLog.Count("collision"), 2) << "each child's landing reaches the body's object";
}

TEST_F(ContactTest, IgnoredPairsNeverCollideOrReport) {
  GameObject& floor = StaticBox("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(20.0f, 1.0f, 20.0f));
  auto& floorLog = floor.AddComponent<ContactLog>();
  GameObject& ghost = BoxBody("Ghost", Vec3(-3.0f, 2.0f, 0.0f));
  GameObject& solid = BoxBody("Solid", Vec3(3.0f, 2.0f, 0.0f));
  // A body whose only ignored part is one of two children: the other lands.
  GameObject& pair = Object("Pair", Vec3(0.0f, 2.0f, 5.0f));
  pair.AddComponent<Rigidbody>();
  GameObject& a = Object("A", Vec3(-1.0f, 2.0f, 5.0f), &pair.transform());
  auto& boxA = AddBox(a, Vec3(1.0f));
  GameObject& b = Object("B", Vec3(1.0f, 2.0f, 5.0f), &pair.transform());
  AddBox(b, Vec3(1.0f));
  Physics::IgnoreCollision(*ghost.GetComponent<BoxCollider>(), *floor.GetComponent<BoxCollider>());
  Physics::IgnoreCollision(boxA, *floor.GetComponent<BoxCollider>());
  EXPECT_TRUE(Physics::GetIgnoreCollision(*floor.GetComponent<BoxCollider>(), *ghost.GetComponent<BoxCollider>()));
  Seconds(1.5f);

  EXPECT_LT(ghost.transform().position().y, -3.0f) << "fell through the floor";
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);
  for (auto& e : floorLog.events) {
    EXPECT_NE(e.other, ghost.GetComponent<BoxCollider>());
    EXPECT_NE(e.other, &boxA);
  }
  EXPECT_EQ(floorLog.Count("collision"), 2) << "the solid box and the pair's other child";
  // A's side still hangs in the air: the pair leans on B only, A sinks.
  EXPECT_LT(a.transform().position().y, b.transform().position().y);

  // Lifting the ignore brings the contact back.
  GameObject& late = BoxBody("Late", Vec3(-6.0f, 2.0f, 0.0f));
  Physics::IgnoreCollision(*late.GetComponent<BoxCollider>(), *floor.GetComponent<BoxCollider>());
  Steps(2);
  Physics::IgnoreCollision(*late.GetComponent<BoxCollider>(), *floor.GetComponent<BoxCollider>(), false);
  Seconds(1.5f);
  EXPECT_NEAR(late.transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, IgnoredLayersNeitherCollideNorReportButOtherLayersStillDo) {
  constexpr int kZones = 12, kShots = 13;
  Physics::IgnoreLayerCollision(kZones, kShots);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kShots, kZones));
  GameObject& zone = StaticBox("Zone", Vec3(0.0f, 0.0f, 0.0f), Vec3(10.0f), true);
  zone.SetLayer(kZones);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& shot = BoxBody("Shot", Vec3(0.0f, 0.0f, 0.0f), Vec3(0.2f), 1.0f, false);
  shot.SetLayer(kShots);
  BoxBody("Player", Vec3(2.0f, 0.0f, 0.0f), Vec3(1.0f), 1.0f, false);
  GameObject& floor = StaticBox("Floor", Vec3(0.0f, -3.0f, 6.0f), Vec3(4.0f, 1.0f, 4.0f));
  floor.SetLayer(kZones);
  GameObject& faller = BoxBody("Faller", Vec3(0.0f, 0.0f, 6.0f), Vec3(1.0f));
  faller.SetLayer(kShots);
  Seconds(1.0f);

  for (const auto& e : zoneLog.events) EXPECT_NE(e.other, shot.GetComponent<BoxCollider>()) << e.kind;
  EXPECT_EQ(zoneLog.Count("enter"), 1) << "the player on the default layer still enters";
  EXPECT_LT(faller.transform().position().y, -4.0f) << "fell through a floor on an ignored layer";

  Physics::IgnoreLayerCollision(kZones, kShots, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kZones, kShots));
  GameObject& late = BoxBody("LateShot", Vec3(-2.0f, 0.0f, 0.0f), Vec3(0.2f), 1.0f, false);
  late.SetLayer(kShots);
  Steps(2);
  EXPECT_EQ(zoneLog.Count("enter"), 2) << "with the layers meeting again a new shot enters";
}

}  // namespace
}  // namespace rb::test
