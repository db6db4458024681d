// Timed events of clips: once per loop at the right time, whatever the frame
// rate; the clip's rate drives the cadence; state changes cut the rest off.
#include <gtest/gtest.h>

#include "AnimTestKit.h"

namespace rb {
namespace {

using namespace animtest;

class AnimationEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().LoadImmediately("Events", [](Scene&) {});
  }

  // An object with a receiver and an animator running one state of `clip`.
  Animator& Run(AnimationClipPtr clip, float stateSpeed = 1.0f, std::string speedParameter = {}) {
    GameObject& go = CreateGameObject("Robot");
    go.SetActive(false);
    log = &go.AddComponent<EventLog>();
    auto c = std::make_shared<AnimatorController>();
    if (!speedParameter.empty()) c->AddParameter(speedParameter, AnimatorParameterType::Float, 1.0f);
    AnimatorState& s = c->AddState("Play", std::move(clip), stateSpeed);
    s.speedParameter = std::move(speedParameter);
    c->AddState("Other");
    auto& a = go.AddComponent<Animator>();
    a.controller = c;
    go.SetActive(true);
    return a;
  }
  Engine engine;
  EventLog* log = nullptr;
};

TEST_F(AnimationEventTest, FootstepsFireOncePerLoopAtTheirTimes) {
  auto walk = Clip("Walk", 0.8f, WrapMode::Loop);
  walk->AddEvent(0.0f, "RandomPitchGeneratorFunc").AddEvent(0.2f, "RightFoot").AddEvent(0.6f, "LeftFoot");
  Run(walk);
  // At 60, 24 and 10 frames a second (the longest frame the clock allows).
  for (float frame : {1.0f / 60.0f, 1.0f / 24.0f, 1.0f / 10.0f}) {
    SCOPED_TRACE(testing::Message() << "frame time " << frame);
    log->entries.clear();
    Animator& a = *log->GetComponent<Animator>();
    a.Play("Play", 0.0f);
    double start = engine.clock().time;
    // Ten loops, plus half a frame so the last boundary is not a tie.
    int frames = static_cast<int>(std::ceil((8.0f - frame * 0.5f) / frame));
    for (int i = 0; i < frames; ++i) engine.Frame(frame);
    double ran = engine.clock().time - start;
    int loops = static_cast<int>(std::floor(ran / 0.8));
    EXPECT_EQ(log->Count("RightFoot"), loops + (std::fmod(ran, 0.8) >= 0.2 ? 1 : 0));
    EXPECT_EQ(log->Count("LeftFoot"), loops + (std::fmod(ran, 0.8) >= 0.6 ? 1 : 0));
    EXPECT_EQ(log->Count("RandomPitchGeneratorFunc"), loops + 1) << "the start counts once, then every wrap";
    if (frame < 0.05f) {
      // Each fires in the frame that passes its time.
      int k = 0;
      for (const auto& e : log->entries) {
        if (e.function != "RightFoot") continue;
        double due = start + 0.2 + 0.8 * k++;
        EXPECT_GE(e.time + 1e-6, due);
        EXPECT_LT(e.time, due + frame + 1e-6);
      }
    }
  }
}

TEST_F(AnimationEventTest, OneLongAdvanceHearsEveryPassedEvent) {
  auto walk = Clip("Walk", 0.8f, WrapMode::Loop);
  walk->AddEvent(0.0f, "RandomPitchGeneratorFunc").AddEvent(0.2f, "RightFoot").AddEvent(0.6f, "LeftFoot");
  Animator& a = Run(walk);
  a.Advance(2.0f);  // 2.5 loops in one go: 0, 0.2, 0.6, 0.8, 1.0, 1.4, 1.6, 1.8
  EXPECT_EQ(log->Count("RightFoot"), 3);
  EXPECT_EQ(log->Count("LeftFoot"), 2);
  EXPECT_EQ(log->Count("RandomPitchGeneratorFunc"), 3);
  std::vector<std::string> order;
  for (const auto& e : log->entries) order.push_back(e.function.substr(0, 1));
  EXPECT_EQ(order, (std::vector<std::string>{"R", "R", "L", "R", "R", "L", "R", "R"})) << "in the order of time";
}

TEST_F(AnimationEventTest, ShootingRateIsTheClipRate) {
  auto shoot = Clip("Shoot", 0.5f, WrapMode::Loop);
  shoot->AddEvent(0.1f, "EnemyShoot");
  Animator& a = Run(shoot);
  engine.Step(3.0f);
  EXPECT_EQ(log->Count("EnemyShoot"), 6) << "one shot per 0.5 s clip";

  // A faster state (speed x2 through its speed parameter) shoots twice as often.
  Animator& fast = Run(shoot, 1.0f, "FireRate");
  fast.SetFloat("FireRate", 2.0f);
  engine.Step(3.0f);
  EXPECT_EQ(log->Count("EnemyShoot"), 12);
  (void)a;
}

TEST_F(AnimationEventTest, KnockOutClipFiresItsEventOnceAndHolds) {
  auto knock = Clip("KnockOut", 1.2f, WrapMode::Once);
  knock->AddEvent(1.2f, "KnockedOut");
  knock->AddEvent(0.3f, "Fall");
  Animator& a = Run(knock);
  engine.Step(4.0f);
  EXPECT_EQ(log->Count("Fall"), 1);
  EXPECT_EQ(log->Count("KnockedOut"), 1) << "an event at the very end fires once, and not again while holding";
  EXPECT_EQ(a.currentState(), "Play");
}

TEST_F(AnimationEventTest, HandlerThatChangesStateCutsOffTheRest) {
  auto clip = Clip("Burst", 1.0f, WrapMode::Loop);
  clip->AddEvent(0.2f, "First").AddEvent(0.4f, "Second");
  Animator& a = Run(clip);
  log->onEvent = [&](std::string_view f) {
    if (f == "First") a.Play("Other");
  };
  a.Advance(0.5f);  // one step passes both times
  EXPECT_EQ(log->Count("First"), 1);
  EXPECT_EQ(log->Count("Second"), 0) << "the state it belonged to had already ended";
  EXPECT_EQ(a.currentState(), "Other");
}

TEST_F(AnimationEventTest, DisabledReceiversStillHearEventsOfTheirObject) {
  auto death = Clip("Death", 0.5f, WrapMode::Once);
  death->AddEvent(0.25f, "Explode");
  Run(death);
  log->SetEnabled(false);  // a dying robot switches itself off
  engine.Step(1.0f);
  EXPECT_EQ(log->Count("Explode"), 1);
}

TEST_F(AnimationEventTest, DestroyingTheObjectFromAHandlerIsSafe) {
  auto clip = Clip("Boom", 0.5f, WrapMode::Loop);
  clip->AddEvent(0.1f, "Boom").AddEvent(0.2f, "After");
  Run(clip);
  log->onEvent = [&](std::string_view) { Destroy(log->gameObject()); };
  log->GetComponent<Animator>()->Advance(0.3f);
  EXPECT_EQ(log->Count("Boom"), 1);
  EXPECT_EQ(log->Count("After"), 0);
  engine.Step(0.5f);  // the object is gone at the frame's end; nothing else runs
}

}  // namespace
}  // namespace rb
