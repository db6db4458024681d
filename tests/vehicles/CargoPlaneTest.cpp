// The cargo plane on its real prefab: the ramp clip played forward and
// backward by CargoPlaneController, the gear flags, and the demo cycle of landing
// and take-off poses in scaled time.

#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "scenes/prefabs/CargoPlanePrefab.h"
#include "vehicles/CargoPlaneController.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Holds an engine with one cargo plane and pointers to the parts the tests watch. These are filled
// in while the scene loads and belong to the scene, so they are good for as long as the engine is.
class CargoWorld {
 public:
  explicit CargoWorld(bool demo) {
    Prefs::Install(MakeMemoryPrefStore());
    engine.scenes().LoadImmediately("CargoTest", [&](Scene& s) {
      GameObject& plane = BuildCargoPlanePrefab(s, Vec3(0.0f), 0.0f, demo);
      cargoPlane = plane.GetComponent<CargoPlaneController>();
      ramp = &plane.transform().Find("Fuselage/Ramp")->gameObject();
      nose = &plane.transform().Find("Gear/NoseGear")->gameObject();
    });
    // Until counts from here, so its times do not depend on what the clock showed before the scene
    // was ready.
    start = Time::time();
  }
  void Seconds(float s) { engine.Step(s, kFrame); }
  void Until(float t) {
    while (Time::time() - start < t) engine.Frame(kFrame);
  }
  Animation& clips() const { return *cargoPlane->RampDoors; }
  Animator& gear() const { return *cargoPlane->LocalAnimator; }
  AnimationState& rampState() const { return clips()[CargoPlaneController::kRampClip]; }
  // The ramp's angle about its hinge, -180..180.
  float rampAngle() const {
    float x = ramp->transform().localEulerAngles().x;
    // Euler angles that come back as 0..360 are folded to signed ones: 350 becomes -10, so a ramp
    // dipping below level compares as a smaller number.
    return x > 180.0f ? x - 360.0f : x;
  }
  // Both flags are checked, so a pose with both set or neither set counts as no pose at all.
  bool landingPose() const { return gear().GetBool("GearDown") && !gear().GetBool("GearUp"); }
  bool takeOffPose() const { return gear().GetBool("GearUp") && !gear().GetBool("GearDown"); }

  Engine engine;
  CargoPlaneController* cargoPlane = nullptr;
  GameObject* ramp = nullptr;
  GameObject* nose = nullptr;
  float start = 0.0f;
};

TEST(CargoPlane, CloseDoorsRunsTheRampClipBackwardFromItsEnd) {
  CargoWorld w(false);
  w.Seconds(0.1f);
  EXPECT_NEAR(w.rampAngle(), kRampClosedAngle, 0.1f);
  w.cargoPlane->OpenDoors();
  EXPECT_FLOAT_EQ(w.rampState().speed, 1.0f);
  w.Seconds(0.6f);  // part way open
  float partWay = w.rampAngle();
  // The two bounds make sure the ramp is clearly between its ends; otherwise the jump to the open
  // pose below would prove nothing.
  ASSERT_LT(partWay, kRampClosedAngle - 5.0f);
  ASSERT_GT(partWay, kRampOpenAngle + 5.0f);

  w.cargoPlane->CloseDoors();
  EXPECT_FLOAT_EQ(w.rampState().speed, -1.0f);
  // Playing backward has to begin at the clip's end. From time 0 a speed of -1 would have nothing
  // left to play.
  EXPECT_FLOAT_EQ(w.rampState().time, w.rampState().length());
  EXPECT_TRUE(w.clips().IsPlaying(CargoPlaneController::kRampClip));
  w.engine.Frame(kFrame);
  // It starts from the fully open pose, not from where the opening had got to.
  EXPECT_NEAR(w.rampAngle(), kRampOpenAngle, 0.5f);
  // The full travel time plus a margin, so the clip has certainly run out.
  w.Seconds(kRampTravel + 0.2f);
  EXPECT_NEAR(w.rampAngle(), kRampClosedAngle, 0.1f);

  // Opening again starts from the clip's start.
  w.cargoPlane->OpenDoors();
  // The close left the clip at speed -1, so opening has to set both the direction and the time
  // again.
  EXPECT_FLOAT_EQ(w.rampState().time, 0.0f);
  w.Seconds(kRampTravel + 0.2f);
  EXPECT_NEAR(w.rampAngle(), kRampOpenAngle, 0.1f);
}

TEST(CargoPlane, GearFlagsSetTheAskedFlagAndClearTheOther) {
  CargoWorld w(false);
  w.Seconds(0.1f);
  // The height of the extended nose wheel, against which both the lift and the return are
  // measured.
  float down = w.nose->transform().localPosition().y;
  w.cargoPlane->GearUp();
  EXPECT_TRUE(w.takeOffPose());
  w.Seconds(kGearTravel + 0.2f);
  EXPECT_TRUE(w.gear().IsInState("Retract"));
  // The state name alone would not show that the clip moves anything, so the wheel must also have
  // risen by more than 2.
  EXPECT_GT(w.nose->transform().localPosition().y, down + 2.0f);
  w.cargoPlane->GearDown();
  EXPECT_TRUE(w.landingPose());
  w.Seconds(kGearTravel + 0.2f);
  EXPECT_TRUE(w.gear().IsInState("Extend"));
  EXPECT_NEAR(w.nose->transform().localPosition().y, down, 1e-3f);
}

TEST(CargoPlane, DemoCyclesLandingAndTakeOffPosesEveryFiveSeconds) {
  CargoWorld w(true);
  struct Check {
    float at;
    // The pose changes at about 5, 10, 15 and 20 s. The pairs 4.8 and 5.3, then 9.8 and 10.3,
    // stand on either side of a change, and the later checks show that the cycle repeats.
    bool landing;
  } checks[] = {{0.5f, true}, {4.8f, true}, {5.3f, false}, {9.8f, false}, {10.3f, true}, {15.3f, false}, {20.3f, true}};
  for (const Check& c : checks) {
    w.Until(c.at);
    EXPECT_EQ(w.landingPose(), c.landing) << c.at;
    EXPECT_EQ(w.takeOffPose(), !c.landing) << c.at;
    // The ramp follows the pose: landing opens it with speed 1, take-off closes it with -1.
    EXPECT_FLOAT_EQ(w.rampState().speed, c.landing ? 1.0f : -1.0f) << c.at;
  }
  // Landing pose held long enough: ramp open on the ground, gear down.
  w.Until(24.5f);
  // The last landing pose began near 20 s and would end near 25, so by 24.5 the ramp has had about
  // 4.5 s to open.
  EXPECT_NEAR(w.rampAngle(), kRampOpenAngle, 0.1f);
}

TEST(CargoPlane, WithoutTheDemoFlagNothingMovesByItself) {
  CargoWorld w(false);
  w.Seconds(12.0f);
  // Counting the calls is stricter than reading the flags, since it would also catch a flag set to
  // the value it already had.
  EXPECT_EQ(w.gear().CountCalls(AnimatorCall::Kind::SetBool, "GearUp"), 0);
  EXPECT_EQ(w.gear().CountCalls(AnimatorCall::Kind::SetBool, "GearDown"), 0);
  EXPECT_TRUE(w.clips().playCalls().empty());
  EXPECT_NEAR(w.rampAngle(), kRampClosedAngle, 0.1f);
  EXPECT_TRUE(w.gear().IsInState("Down"));
}

TEST(CargoPlane, APauseHoldsTheDemoCycle) {
  CargoWorld w(true);
  w.Until(3.0f);
  ASSERT_TRUE(w.landingPose());
  Time::SetTimeScale(0.0f);
  // Two whole changes would fit into these 10 s if the cycle ran on real time.
  w.Seconds(10.0f);
  EXPECT_TRUE(w.landingPose());
  Time::SetTimeScale(1.0f);
  // Only scaled time counts: 3 s before the pause and 2.5 s after it make 5.5, just past the first
  // change at 5.
  w.Seconds(2.5f);
  EXPECT_TRUE(w.takeOffPose());
}

}  // namespace
}  // namespace rb::test
