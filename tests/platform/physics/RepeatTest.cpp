// Two runs of the same scene come out the same, contact reports included: a
// headless run must repeat exactly. The world's state hash, which the
// determinism tests compare at every step, sees a change of one unit in the
// last place of any body's state.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rb {
namespace {

class Recorder : public Component {
 public:
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(Collider& o) override { Note("enter", o); }
  void OnTriggerExit(Collider& o) override { Note("exit", o); }
  void OnCollisionEnter(const Collision& c) override { Note("hit", *c.collider); }

 private:
  void Note(const char* kind, Collider& o) { out->push_back(name() + " " + kind + " " + o.name()); }
};

struct Outcome {
  std::vector<std::string> events;
  std::vector<Vec3> poses;
};

// A ground, a trigger zone, a tower of crates and a heavy ball rolling into it.
void BuildTower(Engine& engine, Outcome& run) {
  engine.scenes().LoadImmediately("Repeat", [&](Scene& s) {
    GameObject& ground = s.CreateObject("Ground");
    ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(50.0f, 1.0f, 50.0f));
    ground.AddComponent<Recorder>().out = &run.events;
    GameObject& zone = s.CreateObject("Zone");
    zone.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize(Vec3(6.0f, 2.0f, 6.0f));
    box.SetIsTrigger(true);
    zone.AddComponent<Recorder>().out = &run.events;
    for (int i = 0; i < 24; ++i) {
      GameObject& crate = s.CreateObject("Crate" + std::to_string(i));
      crate.transform().SetPosition(Vec3(static_cast<float>(i % 3) * 1.05f - 1.0f, 0.5f + static_cast<float>(i / 3),
                                         0.3f * static_cast<float>(i % 2)));
      crate.AddComponent<Rigidbody>();
      crate.AddComponent<BoxCollider>();
      crate.AddComponent<Recorder>().out = &run.events;
    }
    GameObject& ball = s.CreateObject("Ball");
    ball.transform().SetPosition(Vec3(-12.0f, 1.0f, 0.2f));
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetMass(20.0f);
    body.SetVelocity(Vec3(14.0f, 0.0f, 0.0f));
    ball.AddComponent<SphereCollider>().SetRadius(0.8f);
    ball.AddComponent<Recorder>().out = &run.events;
  });
}

Outcome Play() {
  Outcome run;
  Engine engine;
  BuildTower(engine, run);
  engine.Step(6.0f);
  for (auto& go : engine.activeScene()->objects()) run.poses.push_back(go->transform().position());
  return run;
}

TEST(RepeatTest, SameSceneSameContactsAndPoses) {
  Outcome a = Play();
  // Allocate a little in between so the second run's objects sit elsewhere in memory.
  std::vector<std::unique_ptr<int>> shuffle;
  for (int i = 0; i < 1000; ++i) shuffle.push_back(std::make_unique<int>(i));
  Outcome b = Play();
  ASSERT_GT(a.events.size(), 40u) << "the ball ploughs through the tower";
  EXPECT_EQ(a.events, b.events);
  ASSERT_EQ(a.poses.size(), b.poses.size());
  for (size_t i = 0; i < a.poses.size(); ++i) EXPECT_EQ(a.poses[i], b.poses[i]) << i;
}

// Every float of a body's state: the position, the rotation matrix and both
// velocities.
struct StatePart {
  const char* name;
  std::function<btScalar&(btRigidBody&)> at;
};
std::vector<StatePart> StateParts() {
  std::vector<StatePart> parts;
  for (int i = 0; i < 3; ++i) {
    parts.push_back({"position", [i](btRigidBody& b) -> btScalar& { return b.getWorldTransform().getOrigin()[i]; }});
    parts.push_back({"linear velocity",
                     [i](btRigidBody& b) -> btScalar& { return const_cast<btVector3&>(b.getLinearVelocity())[i]; }});
    parts.push_back({"angular velocity",
                     [i](btRigidBody& b) -> btScalar& { return const_cast<btVector3&>(b.getAngularVelocity())[i]; }});
    for (int k = 0; k < 3; ++k)
      parts.push_back(
          {"rotation", [i, k](btRigidBody& b) -> btScalar& { return b.getWorldTransform().getBasis()[i][k]; }});
  }
  return parts;
}

TEST(RepeatTest, TheStateHashSeesOneUlpOfAnyBodysState) {
  Outcome run;
  Engine engine;
  BuildTower(engine, run);
  engine.Step(1.0f);  // the ball is rolling and the crates are tumbling
  PhysicsWorld& world = engine.activeScene()->System<PhysicsWorld>();
  const uint64_t before = world.StateHash();
  EXPECT_EQ(before, world.StateHash());
  std::vector<Rigidbody*> bodies = engine.activeScene()->FindObjectsOfType<Rigidbody>();
  ASSERT_EQ(bodies.size(), 25u);
  for (Rigidbody* body : bodies)
    for (const StatePart& part : StateParts()) {
      btScalar& value = part.at(*body->bulletBody());
      const btScalar kept = value;
      value = std::nextafter(value, kept < 0.0f ? -INFINITY : INFINITY);
      EXPECT_NE(world.StateHash(), before) << body->name() << " " << part.name;
      value = kept;
      EXPECT_EQ(world.StateHash(), before) << body->name() << " " << part.name;
    }
}

}  // namespace
}  // namespace rb
