// Two runs of the same scene come out the same, contact reports included: a
// headless run must repeat exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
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

Outcome Play() {
  Outcome run;
  Engine engine;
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

}  // namespace
}  // namespace rb
