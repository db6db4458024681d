// The legacy clip player: forward and backward play of the cargo plane's ramp,
// clamping and looping, per-clip speed and time, and its events.
#include <gtest/gtest.h>

#include "AnimTestKit.h"
#include "platform/animation/Animation.h"

namespace rb {
namespace {

using namespace animtest;

class LegacyAnimationTest : public ::testing::Test {
 protected:
  // The plane is put together while inactive, so the ramp, the event log and both clips are there
  // before anything can play.
  void SetUp() override {
    engine.scenes().LoadImmediately("Plane", [](Scene&) {});
    GameObject& plane = CreateGameObject("CargoPlane");
    plane.SetActive(false);
    CreateGameObject("Ramp", &plane.transform());
    log = &plane.AddComponent<EventLog>();
    anim = &plane.AddComponent<Animation>();
    auto open = Clip("RampDoorsOpen", 2.0f, WrapMode::Once);
    // The ramp turns 30 degrees per second, which is where the expected angles in the tests come
    // from.
    open->SetCurve("Ramp", AnimatedProperty::LocalEulerAngles, 0, AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 60.0f));
    // Down sits on the very end of the clip, so it tests the boundary: the last moment of forward
    // play and the first of backward play.
    open->AddEvent(0.5f, "Unlatch").AddEvent(2.0f, "Down");
    anim->AddClip(open);
    auto spin = Clip("Propeller", 0.5f, WrapMode::Loop);
    spin->SetCurve("", AnimatedProperty::LocalEulerAngles, 2, AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 180.0f));
    // Stored under a name other than the clip's own; tests play it as Spin.
    anim->AddClip(spin, "Spin");
    plane.SetActive(true);
  }
  float RampAngle() { return anim->transform().Find("Ramp")->localEulerAngles().x; }
  Engine engine;
  Animation* anim = nullptr;
  EventLog* log = nullptr;
};

TEST_F(LegacyAnimationTest, RampOpensForwardThenClosesBackward) {
  ASSERT_TRUE(anim->Play("RampDoorsOpen"));
  engine.Step(1.0f);
  EXPECT_NEAR(RampAngle(), 30.0f, 1.0f);
  EXPECT_TRUE(anim->IsPlaying("RampDoorsOpen"));
  engine.Step(1.5f);
  EXPECT_NEAR(RampAngle(), 60.0f, 0.01f) << "left at its end pose";
  EXPECT_FALSE(anim->IsPlaying("RampDoorsOpen")) << "a Once clip stops at its end";
  EXPECT_EQ(log->Count("Unlatch"), 1);
  EXPECT_EQ(log->Count("Down"), 1);

  AnimationState& s = (*anim)["RampDoorsOpen"];
  s.speed = -1.0f;
  // Backward play needs the time set to the end first; from 0 there would be nothing left to run.
  s.time = s.length();
  anim->Play("RampDoorsOpen");
  engine.Step(1.0f);
  EXPECT_NEAR(RampAngle(), 30.0f, 1.0f);
  engine.Step(1.5f);
  EXPECT_NEAR(RampAngle(), 0.0f, 0.01f) << "closed";
  EXPECT_FALSE(anim->IsPlaying("RampDoorsOpen"));
  EXPECT_EQ(log->Count("Unlatch"), 2) << "events fire on the way back too";
  EXPECT_EQ(log->Count("Down"), 2) << "including the one at the start of backward play";
}

TEST_F(LegacyAnimationTest, ClosingMidwayRunsBackFromTheEndNotFromWhereItGot) {
  AnimationState& s = (*anim)["RampDoorsOpen"];
  s.speed = 1.0f;
  s.time = 0.0f;
  anim->Play("RampDoorsOpen");
  engine.Step(0.5f);
  ASSERT_NEAR(RampAngle(), 15.0f, 1.0f);
  s.speed = -1.0f;
  s.time = s.length();
  // Play leaves the time just set alone, so the ramp starts from 2 s and not from the 0.5 s it had
  // reached.
  anim->Play("RampDoorsOpen");  // still playing: same state, new time and direction
  // One frame backward takes off 30 / 60 = 0.5 degrees.
  engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(RampAngle(), 60.0f - 0.5f, 0.2f) << "jumps to the open end and starts closing";
  engine.Step(2.5f);
  EXPECT_NEAR(RampAngle(), 0.0f, 0.01f);
  EXPECT_FALSE(anim->IsPlaying("RampDoorsOpen"));
}

TEST_F(LegacyAnimationTest, SpeedScalesAndPlayingAnotherClipStopsTheFirst) {
  (*anim)["RampDoorsOpen"].speed = 4.0f;
  anim->Play("RampDoorsOpen");
  // At speed 4 a quarter second covers one second of the clip, hence 30 degrees. A sixtieth of a
  // second is worth 2 degrees here, which the tolerance allows for.
  engine.Step(0.25f);
  EXPECT_NEAR(RampAngle(), 30.0f, 2.0f);
  anim->Play("Spin");
  EXPECT_FALSE(anim->IsPlaying("RampDoorsOpen"));
  engine.Step(0.8f);
  EXPECT_TRUE(anim->IsPlaying("Spin")) << "a loop keeps going";
  float roll = anim->transform().localEulerAngles().z;
  // The spin is 0.3 s into its second loop, at 108 degrees. Both sides are wrapped, so an equal
  // angle written another way still matches.
  EXPECT_NEAR(Repeat360(roll), Repeat360(0.3f / 0.5f * 180.0f), 4.0f) << "0.8 s is 1.6 loops";
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  // Stop also rewinds the clip.
  EXPECT_EQ((*anim)["Spin"].time, 0.0f);
}

TEST_F(LegacyAnimationTest, UnknownClipsAreRefusedAndPausedGameHolds) {
  EXPECT_FALSE(anim->Play("NoSuchClip"));
  EXPECT_EQ(anim->GetState("NoSuchClip"), nullptr);
  // The index operator throws for an unknown name, where GetState returns null; use GetState when
  // the clip may be missing.
  EXPECT_THROW((*anim)["NoSuchClip"], std::out_of_range);
  anim->Play("RampDoorsOpen");
  engine.Step(0.5f);
  engine.clock().timeScale = 0.0f;
  float held = RampAngle();
  engine.Step(1.0f);
  EXPECT_EQ(RampAngle(), held);
  // The refused call is recorded along with the one that played.
  EXPECT_EQ(anim->playCalls().size(), 2u);
}

TEST_F(LegacyAnimationTest, ClampForeverHoldsAndKeepsPlaying) {
  (*anim)["RampDoorsOpen"].wrapMode = WrapMode::ClampForever;
  anim->Play("RampDoorsOpen");
  engine.Step(3.0f);
  // One second past the end a Once clip would have stopped; the mode set on the state takes the
  // place of the clip's own.
  EXPECT_TRUE(anim->IsPlaying("RampDoorsOpen"));
  EXPECT_NEAR(RampAngle(), 60.0f, 0.01f);
  EXPECT_EQ(log->Count("Down"), 1) << "holding the end does not repeat its event";
}

}  // namespace
}  // namespace rb
