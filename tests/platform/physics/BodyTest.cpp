// Rigid body settings, forces and constraints on real Bullet.
#include "PhysicsTestScene.h"

#include <optional>
#include <utility>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace rb::test {
namespace {

using BodyTest = PhysicsScene;

class Pusher : public Component {
 public:
  Vec3 torque{0.0f};
  Vec3 force{0.0f};
  void FixedUpdate() override {
    auto* body = GetComponent<Rigidbody>();
    body->AddTorque(torque);
    body->AddForce(force);
  }
};

TEST_F(BodyTest, ConstraintEightyKeepsTheBodyUprightWhileTorquesAreApplied) {
  Ground();
  GameObject& bus = BoxBody("Bus", Vec3(0.0f, 1.5f, 0.0f), Vec3(2.0f, 2.0f, 6.0f), 100.0f);
  auto& body = *bus.GetComponent<Rigidbody>();
  body.SetConstraints(kFreezeRotationX | kFreezeRotationZ);
  ASSERT_EQ(body.constraints(), 80);
  auto& pusher = bus.AddComponent<Pusher>();
  pusher.torque = Vec3(4000.0f, 300.0f, -4000.0f);
  pusher.force = Vec3(500.0f, 0.0f, 0.0f);  // shoves it across the ground too (friction torque)
  Seconds(3.0f);

  Vec3 up = bus.transform().up();
  EXPECT_GT(up.y, 0.9999f) << "tilted to " << up.x << "," << up.y << "," << up.z;
  Vec3 w = body.angularVelocity();
  EXPECT_NEAR(w.x, 0.0f, 1e-3f);
  EXPECT_NEAR(w.z, 0.0f, 1e-3f);
  EXPECT_GT(std::abs(w.y), 10.0f) << "still free to turn about the vertical";
  float heading = bus.transform().eulerAngles().y;
  EXPECT_GT(std::abs(DeltaAngle(0.0f, heading)), 20.0f);
}

TEST_F(BodyTest, ChangingMassMidFlightKeepsTheVelocity) {
  GameObject& bus = BoxBody("Bus", Vec3(0.0f, 50.0f, 0.0f), Vec3(2.0f), 2000.0f);
  auto& body = *bus.GetComponent<Rigidbody>();
  body.SetVelocity(Vec3(10.0f, 5.0f, 20.0f));
  Steps(5);
  Vec3 before = body.velocity();
  body.SetMass(60.0f);
  EXPECT_EQ(body.velocity(), before) << "no jolt at the switch";
  Steps(1);
  // One step of gravity, nothing else.
  EXPECT_NEAR(body.velocity().x, before.x, 1e-4f);
  EXPECT_NEAR(body.velocity().z, before.z, 1e-4f);
  EXPECT_NEAR(body.velocity().y, before.y - 9.81f * kFixedStep, 1e-3f);
  // The new mass is in effect: the same impulse moves it 2000/60 times more.
  body.AddForce(Vec3(60.0f, 0.0f, 0.0f), ForceMode::Impulse);
  EXPECT_NEAR(body.velocity().x, before.x + 1.0f, 1e-3f);
}

TEST_F(BodyTest, ForceModesScaleByMassOrNot) {
  struct Case {
    ForceMode mode;
    float expectedDv;  // of 10 units along X on a 4 kg body over one step
  };
  std::vector<Case> cases = {
      {ForceMode::Force, 10.0f / 4.0f * kFixedStep},
      {ForceMode::Acceleration, 10.0f * kFixedStep},
      {ForceMode::Impulse, 10.0f / 4.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject& go = BoxBody("Box", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f), 4.0f, false);
    auto& body = *go.GetComponent<Rigidbody>();
    Steps(1);
    body.AddForce(Vec3(10.0f, 0.0f, 0.0f), c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.expectedDv, 1e-4f);
    Destroy(go);
  }
}

TEST_F(BodyTest, DragRemovesItsShareOfVelocityEachStep) {
  GameObject& go = BoxBody("Box", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f), 1.0f, false);
  auto& body = *go.GetComponent<Rigidbody>();
  body.SetDrag(2.0f);
  body.SetAngularDrag(5.0f);
  body.SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  body.SetAngularVelocity(Vec3(0.0f, 90.0f, 0.0f));
  Steps(10);
  float k = 1.0f / (1.0f + 2.0f * kFixedStep);
  EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(k, 10.0f), 1e-3f);
  float ka = 1.0f / (1.0f + 5.0f * kFixedStep);
  EXPECT_NEAR(body.angularVelocity().y, 90.0f * std::pow(ka, 10.0f), 0.05f);
}

TEST_F(BodyTest, ExplosionPushesBodiesInsideTheRadiusOnly) {
  Ground();
  GameObject& near = BoxBody("Near", Vec3(3.0f, 0.5f, 0.0f));
  GameObject& mid = BoxBody("Mid", Vec3(0.0f, 0.5f, 6.0f));
  GameObject& far = BoxBody("Far", Vec3(-14.0f, 0.5f, 0.0f));
  Seconds(0.5f);
  auto kick = [](GameObject& g) {
    auto* body = g.GetComponent<Rigidbody>();
    Vec3 before = body->velocity();
    body->AddExplosionForce(50.0f, Vec3(0.0f, 0.2f, 0.0f), 10.0f, 1.0f, ForceMode::Impulse);
    return body->velocity() - before;
  };
  Vec3 vNear = kick(near);
  Vec3 vMid = kick(mid);
  Vec3 vFar = kick(far);
  EXPECT_GT(vNear.x, 0.0f) << "away from the centre";
  EXPECT_GT(vMid.z, 0.0f);
  EXPECT_GT(vNear.y, 0.0f) << "the upward modifier lifts";
  EXPECT_GT(Length(vNear), Length(vMid)) << "weaker further out";
  EXPECT_EQ(Length(vFar), 0.0f) << "beyond the radius nothing happens";
  // The near box is 2.5 units from the centre (nearest face): 50 × 0.75 = 37.5.
  EXPECT_NEAR(Length(vNear), 37.5f, 1.0f);
}

TEST_F(BodyTest, SleepingBodyWakesWhenPushedOrWhenItsSupportGoes) {
  GameObject& shelf = StaticBox("Shelf", Vec3(0.0f, -0.5f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
  GameObject& crate = BoxBody("Crate", Vec3(0.0f, 0.5f, 0.0f));
  auto& body = *crate.GetComponent<Rigidbody>();
  Seconds(4.0f);
  ASSERT_TRUE(body.IsSleeping());
  body.AddForce(Vec3(0.0f, 0.0f, 100.0f));
  EXPECT_FALSE(body.IsSleeping());
  Steps(1);
  EXPECT_GT(body.velocity().z, 1.0f) << "a pushed body moves at once";
  Seconds(4.0f);
  ASSERT_TRUE(body.IsSleeping());
  Destroy(shelf);
  Seconds(1.0f);
  EXPECT_LT(crate.transform().position().y, -2.0f) << "it fell when its support went";
}

TEST_F(BodyTest, StaticCollidersFollowTheirTransformWhenCodeMovesThem) {
  GameObject& wall = StaticBox("Wall", Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, 4.0f, 1.0f));
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), vec3::forward, 20.0f, Physics::kDefaultRaycastLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  wall.transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), vec3::forward, 20.0f, Physics::kDefaultRaycastLayers, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // A sleeping crate on a platform that code lifts gets carried.
  GameObject& lift = StaticBox("Lift", Vec3(20.0f, -0.5f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
  GameObject& crate = BoxBody("Crate", Vec3(20.0f, 0.5f, 0.0f));
  Seconds(4.0f);
  ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  for (int i = 0; i < 50; ++i) {
    lift.transform().Translate(Vec3(0.0f, 0.02f, 0.0f), Space::World);
    Steps(1);
  }
  EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.1f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Ground();
  GameObject& pusher = BoxBody("Pusher", Vec3(-3.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 3.0f), 50.0f);
  pusher.GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject& crate = BoxBody("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Seconds(0.5f);
  for (int i = 0; i < 100; ++i) {
    pusher.transform().Translate(Vec3(0.05f, 0.0f, 0.0f), Space::World);
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f) << "no gravity, no drift for a kinematic body";
  EXPECT_NEAR(pusher.transform().position().y, 1.0f, 1e-4f);
  EXPECT_GT(crate.transform().position().x, 2.4f) << "shoved ahead of the pusher";
}

// Code that adds the collider first and the body after (debris, spawned
// props): the static collider becomes the body's.
TEST_F(BodyTest, BodyAddedAfterItsColliderTakesTheColliderOver) {
  Ground();
  GameObject& shard = Object("Shard", Vec3(0.0f, 3.0f, 0.0f));
  auto& box = AddBox(shard, Vec3(0.5f));
  Steps(1);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  auto& body = shard.AddComponent<Rigidbody>();
  Steps(1);
  EXPECT_EQ(box.attachedRigidbody(), &body);
  Seconds(2.0f);
  EXPECT_NEAR(shard.transform().position().y, 0.25f, 0.03f) << "fell and landed on its box";
  // Taking the body away leaves a static collider where the object is.
  Destroy(body);
  Steps(1);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 5.0f, 0.0f), vec3::down, 10.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, &box);
}

// Colliders follow their object into and out of a body's hierarchy.
TEST_F(BodyTest, ReparentedCollidersJoinAndLeaveBodies) {
  Ground();
  GameObject& cart = BoxBody("Cart", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), 10.0f, false);
  GameObject& cargo = StaticBox("Cargo", Vec3(3.0f, 3.0f, 0.0f), Vec3(1.0f));
  Steps(1);
  cargo.transform().SetParent(&cart.transform());
  Steps(1);
  auto* box = cargo.GetComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), cart.GetComponent<Rigidbody>());
  cart.GetComponent<Rigidbody>()->SetUseGravity(true);
  Seconds(2.0f);
  EXPECT_NEAR(cargo.transform().position().y, 0.5f, 0.05f) << "carried down with the cart";
  EXPECT_NEAR(cargo.transform().position().x - cart.transform().position().x, 3.0f, 0.01f);
  // Taken off again: a static box where it was let go.
  cargo.transform().SetParent(nullptr);
  Vec3 released = cargo.transform().position();
  cart.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f, 0.0f, 4.0f));
  Seconds(1.0f);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_EQ(cargo.transform().position(), released) << "it stayed behind";
  EXPECT_GT(cart.transform().position().z, 1.0f);
}

TEST_F(BodyTest, TeleportedBodyKeepsItsVelocity) {
  GameObject& go = BoxBody("Box", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f), 1.0f, false);
  auto& body = *go.GetComponent<Rigidbody>();
  body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
  Steps(2);
  go.transform().SetPosition(Vec3(100.0f, 10.0f, 0.0f));
  Steps(1);
  EXPECT_NEAR(go.transform().position().x, 100.02f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(BodyTest, ShapesRestOnAStaticTriangleMesh) {
  GameObject& terrain = Object("Terrain", Vec3(0.0f));
  auto& mesh = terrain.AddComponent<MeshCollider>();
  mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  GameObject& ball = Object("Ball", Vec3(0.0f, 3.0f, 0.0f));
  ball.AddComponent<Rigidbody>();
  ball.AddComponent<SphereCollider>().SetRadius(0.5f);
  GameObject& pill = Object("Pill", Vec3(3.0f, 3.0f, 0.0f));
  pill.AddComponent<Rigidbody>();
  pill.AddComponent<CapsuleCollider>();  // upright, 2 tall
  GameObject& crate = BoxBody("Crate", Vec3(-3.0f, 3.0f, 0.0f));
  Seconds(2.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(pill.transform().position().y, 1.0f, 0.05f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  // Broken triangles are left out instead of being read past the end.
  GameObject& broken = Object("Broken", Vec3(50.0f, 0.0f, 0.0f));
  broken.AddComponent<MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
  Steps(1);
  EXPECT_FALSE(Physics::Raycast(Vec3(50.2f, 5.0f, 0.1f), vec3::down, 10.0f));
}

TEST_F(BodyTest, ChangingShapeValuesTakesEffectBeforeTheNextStep) {
  Ground();
  GameObject& crate = BoxBody("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Seconds(1.0f);
  auto* box = crate.GetComponent<BoxCollider>();
  box->SetSize(Vec3(3.0f));
  Seconds(1.0f);
  EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f);
  box->SetCenter(Vec3(0.0f, 1.0f, 0.0f));
  Seconds(1.0f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the box sits a unit above the object's origin";
  Vec3 lo, hi;
  box->GetWorldBounds(lo, hi);
  EXPECT_NEAR(lo.y, 0.0f, 0.05f);
  EXPECT_NEAR(hi.y, 3.0f, 0.05f);
}

// Sees where its object is when game code runs; can move it in LateUpdate.
class PoseWatcher : public Component {
 public:
  std::vector<float> seen, followed;
  std::optional<Vec3> moveTo;
  void Update() override { seen.push_back(transform().position().x); }
  void LateUpdate() override {
    followed.push_back(transform().position().x);
    if (moveTo) transform().SetPosition(*std::exchange(moveTo, std::nullopt));
  }
};

// With presented poses on (a window), the body is drawn between its last
// two steps, by how far the clock is into the next one, and cameras in
// LateUpdate follow that drawn pose; the next frame puts the step's own pose
// back, exactly, before FixedUpdate or Update read it.
TEST_F(BodyTest, PresentedPosesLieBetweenTheLastTwoStepsAndNeverReachUpdate) {
  GameObject& ball = BoxBody("Ball", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f), 1.0f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  auto& watcher = ball.AddComponent<PoseWatcher>();
  Steps(5);  // moving; each of these frames is exactly one step
  engine_.SetPresentPoses(true);
  const float frame = 1.0f / 60.0f;   // five steps in six frames
  engine_.Step(2.0f * frame, frame);  // a step taken since: its poses are noted
  for (int i = 0; i < 12; ++i) {
    engine_.Frame(frame);
    float stepped = watcher.seen.back();  // the newest step's pose, as Update saw it
    float shown = ball.transform().position().x;
    float fraction = engine_.clock().stepFraction();
    EXPECT_NEAR(shown, stepped - 10.0f * kFixedStep * (1.0f - fraction), 1e-3f) << i;
    EXPECT_LE(shown, stepped + 1e-6f) << i;
    EXPECT_EQ(watcher.followed.back(), shown) << "LateUpdate follows the drawn pose " << i;
  }
  engine_.SetPresentPoses(false);
  EXPECT_EQ(ball.transform().position().x, watcher.seen.back()) << "switching off puts the step's pose back";
}

// A body code moves after the poses were presented keeps that move: the
// next frame does not put the old step's pose back over it.
TEST_F(BodyTest, AMoveByCodeAfterPresentingStands) {
  GameObject& ball = BoxBody("Ball", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f), 1.0f, false);
  ball.GetComponent<Rigidbody>()->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  auto& watcher = ball.AddComponent<PoseWatcher>();
  engine_.SetPresentPoses(true);
  engine_.Step(0.1f, 1.0f / 60.0f);
  watcher.moveTo = Vec3(-50.0f, 10.0f, 0.0f);
  engine_.Frame(1.0f / 60.0f);
  engine_.Frame(1.0f / 60.0f);
  EXPECT_LT(watcher.seen.back(), -49.0f) << "the teleport reached physics";
}

}  // namespace
}  // namespace rb::test
