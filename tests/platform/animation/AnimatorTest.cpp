// The animator's state machine: parameters, transitions on conditions and exit
// times, trigger consumption, poses, cross-fades and the enabled switch.
#include <gtest/gtest.h>

#include "AnimTestKit.h"

namespace rb {
namespace {

using namespace animtest;

// A walking robot: Idle <-> Walk on the "StartWalk" flag, Shoot while the
// "Shoot" flag is up, Dead from anywhere on the "Dead" trigger, and a "Hit"
// trigger that plays Flinch once and returns to Idle.
AnimatorControllerPtr RobotController() {
  auto c = std::make_shared<AnimatorController>();
  // Declaration order matters to the tests: Move is the third parameter and is reached as
  // parameters[2].
  c->AddParameter("StartWalk", AnimatorParameterType::Bool)
      .AddParameter("Shoot", AnimatorParameterType::Bool)
      .AddParameter("Move", AnimatorParameterType::Float)
      .AddParameter("Dead", AnimatorParameterType::Trigger)
      .AddParameter("Hit", AnimatorParameterType::Trigger);
  auto walk = Clip("Walk", 1.0f, WrapMode::Loop);
  // Component 1 is y: the body rises to 0.2 at half the cycle and is back at 0 where the loop
  // joins.
  walk->SetCurve("Body", AnimatedProperty::LocalPosition, 1,
                 AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}}));
  auto idle = Clip("Idle", 2.0f, WrapMode::Loop);
  idle->SetCurve("Body", AnimatedProperty::LocalPosition, 1, AnimationCurve::Constant(0.0f));
  // Idle holds the robot's own x angle at 0, which gives the cross-fade into Dead a value to mix
  // with.
  idle->SetCurve("", AnimatedProperty::LocalEulerAngles, 0, AnimationCurve::Constant(0.0f));
  auto dead = Clip("Dead", 1.0f, WrapMode::Once);
  // Falls 90 degrees in one second, so the angle is 45 at 0.5 s; the last pose is then held.
  dead->SetCurve("", AnimatedProperty::LocalEulerAngles, 0, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
  c->AddState("Idle", idle);
  c->AddState("Walk", walk);
  c->AddState("Shoot", Clip("Shoot", 0.5f, WrapMode::Loop));
  c->AddState("Flinch", Clip("Flinch", 0.4f, WrapMode::Once));
  c->AddState("Dead", dead);
  // Stands first in the list, so a test can reach it as transitions[0] to give it a duration.
  c->AddTransition("", "Dead", {If("Dead")});
  c->AddTransition("", "Flinch", {If("Hit")});
  // Has no condition: only the time spent in Flinch leads back to Idle.
  c->AddTransition("Flinch", "Idle").hasExitTime = true;
  // Declared ahead of the way from Idle to Shoot, so Walk wins when both flags are up.
  c->AddTransition("Idle", "Walk", {If("StartWalk")});
  c->AddTransition("Walk", "Idle", {IfNot("StartWalk")});
  c->AddTransition("Idle", "Shoot", {If("Shoot")});
  c->AddTransition("Shoot", "Idle", {IfNot("Shoot")});
  return c;
}

// Fixture with one robot in a scene of its own, driven by the controller above. Tests set
// parameters, let frames pass and read the state back; some put a different controller on the same
// animator.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().LoadImmediately("Robots", [](Scene&) {});
    GameObject& go = CreateGameObject("Robot");
    // Built while inactive, so the child named by the curves and the controller are both in place
    // when the animator first wakes.
    go.SetActive(false);
    CreateGameObject("Body", &go.transform());
    animator = &go.AddComponent<Animator>();
    animator->controller = RobotController();
    go.SetActive(true);
  }
  // Sixty frames make one second. Parameters only take effect when a frame runs, so Frames(1) is
  // the smallest step that can show a transition.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  Transform& Body() { return *animator->transform().Find("Body"); }
  Engine engine;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDeclaredDefaults) {
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_TRUE(animator->HasParameter("Move"));
  EXPECT_FALSE(animator->GetBool("StartWalk"));
  // Works on a controller of its own, so the changed defaults do not reach the fixture's robot.
  auto c = std::make_shared<AnimatorController>(*RobotController());
  c->defaultState = "Walk";
  c->parameters[2].defaultValue = 0.5f;
  GameObject& other = CreateGameObject("Other");
  other.SetActive(false);
  auto& a = other.AddComponent<Animator>();
  a.controller = c;
  other.SetActive(true);
  // No frame has run yet: activating the object is enough to enter the default state and load the
  // parameter defaults.
  EXPECT_EQ(a.currentState(), "Walk");
  EXPECT_FLOAT_EQ(a.GetFloat("Move"), 0.5f);
}

TEST_F(AnimatorTest, FlagsMoveBetweenStates) {
  animator->SetBool("StartWalk", true);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Walk");
  Frames(10);
  EXPECT_EQ(animator->currentState(), "Walk") << "stays while the flag holds";
  animator->SetBool("StartWalk", false);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetBool("Shoot", true);
  animator->SetBool("StartWalk", true);
  // Both flags are raised before this frame, so from Idle the ways to Walk and to Shoot hold at
  // the same time.
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Walk") << "transitions are tried in order; the first that holds wins";
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Walk") << "Walk has no way to Shoot";
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionItFires) {
  animator->SetTrigger("Hit");
  animator->SetTrigger("Hit");  // twice before a frame: still one flinch
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Flinch");
  EXPECT_FALSE(animator->IsTriggerSet("Hit"));
  Frames(2);
  EXPECT_EQ(animator->currentState(), "Flinch") << "no second flinch from the same trigger";
  // Half a second more, past the end of the 0.4 s flinch clip. With the trigger used up, nothing
  // pulls the robot out of Idle again.
  Frames(30);
  EXPECT_EQ(animator->currentState(), "Idle") << "back once the flinch clip has run (exit time)";
}

TEST_F(AnimatorTest, UnusedTriggerWaitsAndResetClearsIt) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  c->AddState("Wait", Clip("Wait", 1.0f, WrapMode::Loop));
  c->AddState("Ready", Clip("Ready", 1.0f, WrapMode::Loop));
  c->AddState("Gone", Clip("Gone", 1.0f, WrapMode::Loop));
  c->AddTransition("Wait", "Ready").hasExitTime = true;
  // Wait's clip lasts 1 s, so the way out opens after half a second. Ten frames (0.17 s) are too
  // early for it, and thirty more (0.67 s in all) are past it.
  c->transitions.back().exitTime = 0.5f;
  c->AddTransition("Ready", "Gone", {If("Go")});
  animator->controller = c;
  // The swap is picked up by the next frame, which starts the new controller in its first state.
  Frames(1);  // a new controller takes over
  ASSERT_EQ(animator->currentState(), "Wait");
  animator->SetTrigger("Go");
  Frames(10);
  EXPECT_EQ(animator->currentState(), "Wait");
  EXPECT_TRUE(animator->IsTriggerSet("Go")) << "kept until a transition can use it";
  // Go was raised in Wait, where no transition asks for it. It is still up when Ready is reached
  // and carries the animator straight on to Gone.
  Frames(30);
  EXPECT_EQ(animator->currentState(), "Gone");

  // Play jumps directly into a state; no transition leads from Gone back to Ready.
  animator->Play("Ready");
  animator->SetTrigger("Go");
  // Cleared before a frame runs, so the transition out of Ready never sees the trigger.
  animator->ResetTrigger("Go");
  Frames(5);
  EXPECT_EQ(animator->currentState(), "Ready");
}

TEST_F(AnimatorTest, AnyStateTransitionSkipsTheStateItLeadsTo) {
  animator->SetTrigger("Dead");
  Frames(1);
  ASSERT_EQ(animator->currentState(), "Dead");
  float t = animator->stateTime();
  animator->SetTrigger("Dead");
  Frames(6);
  EXPECT_GT(animator->stateTime(), t) << "dying again would restart the death clip";
  // Still set because no transition took it: the only one asking for Dead leads to the state
  // already running.
  EXPECT_TRUE(animator->IsTriggerSet("Dead"));
}

TEST_F(AnimatorTest, FloatConditionsCompare) {
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Speed", AnimatorParameterType::Float);
  c->AddState("Stand");
  c->AddState("Run");
  // The comparison is strict: a speed of exactly 0.5 does not start the run. With 0.1 as the lower
  // limit, speeds in between keep whichever state is current, so 0.3 gives Stand on the way up and
  // Run on the way down.
  c->AddTransition("Stand", "Run", {Greater("Speed", 0.5f)});
  c->AddTransition("Run", "Stand", {Less("Speed", 0.1f)});
  animator->controller = c;
  struct Step {
    float speed;
    const char* state;
  };
  // The animator is not reset between steps, so the result of one depends on those before it and
  // their order matters.
  for (Step s :
       {Step{0.3f, "Stand"}, Step{0.5f, "Stand"}, Step{0.6f, "Run"}, Step{0.3f, "Run"}, Step{0.05f, "Stand"}}) {
    animator->SetFloat("Speed", s.speed);
    Frames(1);
    EXPECT_EQ(animator->currentState(), s.state) << "speed " << s.speed;
  }
}

TEST_F(AnimatorTest, PoseFollowsTheClipAndCrossFades) {
  animator->SetBool("StartWalk", true);
  Frames(1);
  // Starts Walk over at time 0, so the half second that follows ends on the top of the bob,
  // whatever time the frame before had added.
  animator->Play("Walk", 0.0f);
  engine.Step(0.5f);
  EXPECT_NEAR(Body().localPosition().y, 0.2f, 0.01f) << "the walk's bob at half its cycle";

  // A one-second cross-fade into Dead: halfway, the roll is half of Dead's.
  auto c = std::make_shared<AnimatorController>(*RobotController());
  // Index 0 is the transition into Dead. The change is made on a copy, before the animator gets
  // it.
  c->transitions[0].duration = 1.0f;
  animator->controller = c;
  // Drops the flag left from the first half of the test; otherwise Idle would lead straight back
  // to Walk.
  animator->SetBool("StartWalk", false);
  animator->Play("Idle");
  Frames(1);
  ASSERT_EQ(animator->currentState(), "Idle");
  animator->SetTrigger("Dead");
  Frames(1);
  EXPECT_TRUE(animator->inTransition());
  // Half of the one-second fade has passed and Dead has run for half its clip, so the roll is 0.5
  // * 0 + 0.5 * 45 = 22.5.
  engine.Step(0.5f);
  float roll = animator->transform().localEulerAngles().x;
  EXPECT_NEAR(roll, 22.5f, 1.5f) << "half of Idle's 0 and half of Dead's 45 degrees at 0.5 s";
  // At about 1.5 s both the fade and the one-second clip are over, so Dead alone sets the pose.
  engine.Step(1.0f);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_EQ(animator->currentState(), "Dead");
  EXPECT_NEAR(animator->transform().localEulerAngles().x, 90.0f, 0.5f) << "and holds the last pose";
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndResumes) {
  animator->SetBool("StartWalk", true);
  Frames(1);
  engine.Step(0.25f);
  float before = animator->stateTime();
  animator->SetEnabled(false);
  // Changed while the animator is off: the value is kept and sends Walk back to Idle in the first
  // frame after it is switched on.
  animator->SetBool("StartWalk", false);
  engine.Step(1.0f);
  EXPECT_EQ(animator->currentState(), "Walk") << "a switched-off animator runs no transitions";
  EXPECT_FLOAT_EQ(animator->stateTime(), before);
  animator->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Idle");

  animator->keepStateOnDisable = false;
  animator->SetBool("Shoot", true);
  Frames(1);
  ASSERT_EQ(animator->currentState(), "Shoot");
  animator->SetEnabled(false);
  // No frame runs between switching off and on, so the reset comes from the switch itself. It also
  // puts the parameters back to their defaults, which is why Shoot is down again.
  animator->SetEnabled(true);
  EXPECT_EQ(animator->currentState(), "Idle") << "without keepStateOnDisable it starts over";
  EXPECT_FALSE(animator->GetBool("Shoot"));
}

TEST_F(AnimatorTest, PausedGameHoldsPosesUnlessUnscaled) {
  animator->SetBool("StartWalk", true);
  Frames(2);
  // Engine steps still run at a scale of 0, but scaled time stands still, and so does the state
  // time until unscaledTime is set.
  engine.clock().timeScale = 0.0f;
  float t = animator->stateTime();
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(animator->stateTime(), t);
  animator->unscaledTime = true;
  engine.Step(0.5f);
  EXPECT_NEAR(animator->stateTime(), t + 0.5f, 0.02f);
}

TEST_F(AnimatorTest, UndeclaredParametersAreMadeOnUseAndCallsAreKept) {
  GameObject& go = CreateGameObject("Bare");
  auto& bare = go.AddComponent<Animator>();
  bare.SetTrigger("Idle");
  // The same name serves as trigger and as float here. The value reads back as 0.3, and the call
  // log tells the two uses apart by their kind.
  bare.SetFloat("Idle", 0.3f);  // the robot mover blends its idle by the same name
  bare.SetInteger("Mood", 2);
  EXPECT_FLOAT_EQ(bare.GetFloat("Idle"), 0.3f);
  EXPECT_EQ(bare.GetInteger("Mood"), 2);
  EXPECT_EQ(bare.currentState(), "");
  engine.Step(0.1f);
  EXPECT_EQ(bare.CountCalls(AnimatorCall::Kind::SetTrigger, "Idle"), 1);
  // The three setters are logged; the getters and the engine step add nothing.
  EXPECT_EQ(bare.calls().size(), 3u);
}

TEST_F(AnimatorTest, CallLogOfALongSessionIsBoundedButCountsStayExact) {
  animator->ClearCalls();
  animator->SetTrigger("Hit");
  // Three times the capacity in float calls pushes the first Hit out of the list. CountCalls still
  // has to find both, so its totals cannot come from the list alone.
  for (size_t i = 0; i < Animator::kCallCapacity * 3; ++i) animator->SetFloat("Move", 0.5f);
  animator->SetTrigger("Hit");
  EXPECT_LE(animator->calls().size(), Animator::kCallCapacity);
  // The newest call is kept and older ones give way.
  EXPECT_EQ(animator->calls().back().name, "Hit");
  EXPECT_EQ(animator->CountCalls(AnimatorCall::Kind::SetTrigger, "Hit"), 2) << "the first one still counts";
  EXPECT_EQ(animator->CountCalls(AnimatorCall::Kind::SetFloat, "Move"), static_cast<int>(Animator::kCallCapacity * 3));
}

TEST_F(AnimatorTest, NamedValuesFollowTheirCurves) {
  // The camera effect: "StartEffect" fades a tint in over half a second,
  // "EndEffect" fades it out.
  auto fadeIn = Clip("EffectIn", 0.5f, WrapMode::ClampForever);
  // A value curve moves no transform; its result is read by name through AnimatedValue.
  fadeIn->SetValueCurve("Intensity", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
  auto fadeOut = Clip("EffectOut", 0.5f, WrapMode::ClampForever);
  fadeOut->SetValueCurve("Intensity", AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f));
  auto off = Clip("Off", 1.0f, WrapMode::Loop);
  off->SetValueCurve("Intensity", AnimationCurve::Constant(0.0f));
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("StartEffect", AnimatorParameterType::Trigger)
      .AddParameter("EndEffect", AnimatorParameterType::Trigger);
  c->AddState("Off", off);
  c->AddState("In", fadeIn);
  c->AddState("Out", fadeOut);
  // Neither effect transition is tied to the state it starts from, so EndEffect can cut in from In
  // without passing through Off.
  c->AddTransition("", "In", {If("StartEffect")});
  c->AddTransition("", "Out", {If("EndEffect")});
  animator->controller = c;
  Frames(1);
  EXPECT_EQ(animator->AnimatedValue("Intensity"), 0.0f);
  animator->SetTrigger("StartEffect");
  Frames(1);
  // Half of the 0.5 s fade has run, so the tint stands near 0.5; the tolerance leaves room for a
  // frame or so.
  engine.Step(0.25f);
  EXPECT_NEAR(animator->AnimatedValue("Intensity"), 0.5f, 0.05f);
  // Runs well past the end of the clip, where ClampForever keeps the last value.
  engine.Step(1.0f);
  EXPECT_NEAR(animator->AnimatedValue("Intensity"), 1.0f, 1e-4f) << "held at the end";
  animator->SetTrigger("EndEffect");
  engine.Step(1.0f);
  EXPECT_NEAR(animator->AnimatedValue("Intensity"), 0.0f, 1e-4f);
  // A name that no curve drives reads as 0 and is no error.
  EXPECT_EQ(animator->AnimatedValue("NoSuchValue"), 0.0f);
}

TEST_F(AnimatorTest, BlendStateMixesClipsByItsParameter) {
  auto low = Clip("Low", 1.0f, WrapMode::Loop);
  low->SetCurve("Body", AnimatedProperty::LocalPosition, 0, AnimationCurve::Constant(0.0f));
  auto high = Clip("High", 1.0f, WrapMode::Loop);
  high->SetCurve("Body", AnimatedProperty::LocalPosition, 0, AnimationCurve::Constant(2.0f));
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Idle", AnimatorParameterType::Float);
  AnimatorState& s = c->AddState("Idles");
  s.blendParameter = "Idle";
  // The numbers are the parameter values at which a clip has full weight. At 0.25 the mix is 0.75
  // * 0 + 0.25 * 2 = 0.5; at 3, beyond the last child, the result stays at High's 2.
  s.blendChildren = {{0.0f, low}, {1.0f, high}};
  animator->controller = c;
  for (float v : {0.0f, 0.25f, 1.0f, 3.0f}) {
    animator->SetFloat("Idle", v);
    Frames(1);
    EXPECT_NEAR(Body().localPosition().x, 2.0f * std::min(v, 1.0f), 1e-4f) << "Idle " << v;
  }
}

}  // namespace
}  // namespace rb
