// The helicopter flight controller on a real Bullet body, and the look-at and
// spin parts.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/kit/HelicopterFlightController.h"
#include "platform/kit/LookAt.h"
#include "platform/kit/Spin.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {
namespace {

// Mass and drag: the flying bus (60 kg, drag 1) and a heavy craft.
struct Craft {
  float mass;
  float drag;
};

// Each TEST_P below runs once for each Craft in the list after the tests, so the expected bounds
// have to hold for both masses and drags. Input goes in through the script source of the axes.
class FlightTest : public ::testing::TestWithParam<Craft> {
 protected:
  void SetUp() override {
    scene_ = &engine_.scenes().LoadImmediately("FlightTest", [](Scene&) {});
  }

  // A flying bus of the parameter's mass, frozen about X and Z like the game's.
  GameObject& MakeCraft(const Vec3& at) {
    GameObject& craft = scene_->CreateObject("Craft");
    craft.transform().SetPosition(at);
    auto& body = craft.AddComponent<Rigidbody>();
    body.SetMass(GetParam().mass);
    body.SetDrag(GetParam().drag);
    // With pitch and roll frozen on the body, any lean can show only on the child that is handed
    // to the controller as visualBody.
    body.SetConstraints(kFreezeRotationX | kFreezeRotationZ);
    craft.AddComponent<BoxCollider>().SetSize(Vec3(2.6f, 2.6f, 9.0f));
    GameObject& visual = scene_->CreateObject("Visual", &craft.transform());
    auto& heli = craft.AddComponent<HelicopterFlightController>();
    heli.visualBody = visual;
    return craft;
  }
  void Axis(const char* name, float v) { engine_.input().SetAxis(InputSource::Script, name, v); }
  void Seconds(float s) {
    // One frame covers one fixed step. Adding 0.5 before the cast rounds to the nearest count, so
    // a quotient just under a whole number does not lose a step.
    for (int i = 0; i < static_cast<int>(s / kFixedStep + 0.5f); ++i) engine_.Frame(kFixedStep);
  }
  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_P(FlightTest, HoversClimbsAndHoldsTheNewAltitude) {
  GameObject& craft = MakeCraft(Vec3(0.0f, 20.0f, 0.0f));
  auto& heli = *craft.GetComponent<HelicopterFlightController>();
  Seconds(3.0f);
  EXPECT_NEAR(craft.transform().position().y, 20.0f, 0.1f) << "idle holds the altitude against gravity";
  Axis("Lift", 1.0f);
  Seconds(3.0f);
  float climbed = craft.transform().position().y - 20.0f;
  // The lower bound leaves room for building up speed: 60% of the distance at full climb speed.
  // The upper one allows hardly any overshoot.
  EXPECT_GT(climbed, 0.6f * heli.climbSpeed * 3.0f);
  EXPECT_LT(climbed, heli.climbSpeed * 3.0f + 0.1f);
  Axis("Lift", 0.0f);
  Seconds(3.0f);
  // Taken three seconds after the lift is released, when the craft should have settled; the next
  // two seconds then measure drift alone.
  float held = craft.transform().position().y;
  Seconds(2.0f);
  EXPECT_NEAR(craft.transform().position().y, held, 0.05f);
  EXPECT_NEAR(heli.holdAltitude(), held, 1.5f) << "holds about where the lift was let go";
  // climbed was measured while still rising, so the settled height may end above it but at most
  // 0.1 below.
  EXPECT_GT(held, 20.0f + climbed - 0.1f) << "no sagging back";
  Axis("Lift", -1.0f);
  Seconds(2.0f);
  EXPECT_LT(craft.transform().position().y, held - 5.0f);
}

TEST_P(FlightTest, FliesAlongItsHeadingTurnsAndBanksTheVisualBody) {
  GameObject& craft = MakeCraft(Vec3(0.0f, 30.0f, 0.0f));
  auto& heli = *craft.GetComponent<HelicopterFlightController>();
  auto& body = *craft.GetComponent<Rigidbody>();
  Axis("Vertical", 1.0f);
  Seconds(4.0f);
  Vec3 v = body.velocity();
  EXPECT_NEAR(v.z, heli.forwardSpeed, 1.5f);
  EXPECT_NEAR(v.x, 0.0f, 0.1f);
  EXPECT_NEAR(craft.transform().position().y, 30.0f, 0.3f);
  Axis("Horizontal", 1.0f);
  Seconds(2.0f);
  EXPECT_NEAR(body.angularVelocity().y, heli.turnRate, 5.0f);
  EXPECT_GT(v.z, 0.0f);
  Vec3 flight = body.velocity();
  EXPECT_GT(flight.x, 3.0f) << "a right turn swings the path towards +X";
  // The body stays level, the visual body banks right and dips its nose.
  EXPECT_GT(craft.transform().up().y, 0.9999f);
  // The local rotation is the lean alone, without the craft's heading. A right vector with y under
  // -0.2 means a bank of more than about 11.5 degrees, and a forward vector under -0.05 a dip of
  // about 3.
  Quat visual = craft.transform().Find("Visual")->localRotation();
  Vec3 visualRight = visual * vec3::right;
  Vec3 visualForward = visual * vec3::forward;
  EXPECT_LT(visualRight.y, -0.2f) << "right side down";
  EXPECT_LT(visualForward.y, -0.05f) << "nose down";
}

TEST_P(FlightTest, DisabledControllerLetsTheBodyFall) {
  GameObject& craft = MakeCraft(Vec3(0.0f, 50.0f, 0.0f));
  craft.GetComponent<HelicopterFlightController>()->SetEnabled(false);
  // The lift is held on purpose: the fall shows that a disabled controller ignores input as well
  // as no longer holding the altitude.
  Axis("Lift", 1.0f);
  Seconds(1.0f);
  // At 9.81 m/s² a body without drag drops about 4.9 in the first second, to roughly 45. The limit
  // of 47 leaves room for the craft with drag 1.
  EXPECT_LT(craft.transform().position().y, 47.0f) << "falls like any body (drag slows it a little)";
}

// The same tuning flies the light and the heavy, the draggy and the slippery.
INSTANTIATE_TEST_SUITE_P(Masses, FlightTest, ::testing::Values(Craft{60.0f, 1.0f}, Craft{2000.0f, 0.1f}));

class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &engine_.scenes().LoadImmediately("MotionTest", [](Scene&) {});
  }
  void Frames(int n) {
    // Sixty of these frames make one second of scaled time, which the turn rates below count on.
    for (int i = 0; i < n; ++i) engine_.Frame(1.0f / 60.0f);
  }
  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_F(MotionTest, LookAtFacesItsTargetSnappingOrTurningAtItsSpeed) {
  GameObject& target = scene_->CreateObject("Target");
  target.transform().SetPosition(Vec3(10.0f, 5.0f, 0.0f));
  GameObject& turret = scene_->CreateObject("Turret");
  auto& look = turret.AddComponent<LookAt>();
  look.target = target;
  // No turn speed has been set yet, so a single frame is enough to face the target.
  Frames(1);
  EXPECT_GT(Dot(turret.transform().forward(), Normalized(Vec3(10.0f, 5.0f, 0.0f))), 0.9999f);

  // The target is 5 higher than the turret. With yaw only, that height is ignored and forward
  // becomes exactly level.
  look.yawOnly = true;
  Frames(1);
  EXPECT_GT(Dot(turret.transform().forward(), vec3::right), 0.9999f) << "level, towards the target";
  EXPECT_GT(turret.transform().up().y, 0.9999f);

  look.turnSpeed = 90.0f;  // degrees per second
  target.transform().SetPosition(Vec3(-10.0f, 0.0f, 0.0f));
  Frames(60);  // 1 s: half way round
  // The new target lies 180 degrees away; 60 frames at 90 degrees per second cover half of that.
  EXPECT_NEAR(Angle(turret.transform().forward(), vec3::right), 90.0f, 2.0f);
  // 70 frames allow 105 degrees where only 90 are left, so this also checks that the turn ends at
  // the target and does not swing past it.
  Frames(70);
  EXPECT_GT(Dot(turret.transform().forward(), vec3::left), 0.9999f);

  look.SetEnabled(false);
  target.transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  Frames(10);
  EXPECT_GT(Dot(turret.transform().forward(), vec3::left), 0.9999f) << "disabled, it stays";
}

TEST_F(MotionTest, SpinTurnsAboutLocalAxesInScaledTime) {
  GameObject& rotor = scene_->CreateObject("Rotor");
  rotor.transform().SetEulerAngles(Vec3(0.0f, 0.0f, 90.0f));  // lying on its side
  auto& spin = rotor.AddComponent<Spin>();
  spin.steps = Vec3(0.0f, 90.0f, 0.0f);
  // One second at 90 degrees per second makes a quarter turn.
  Frames(60);
  // About its own Y, which points along world -X: its forward swung to world ±Y.
  EXPECT_GT(std::abs(rotor.transform().forward().y), 0.999f);
  EXPECT_GT(Dot(rotor.transform().up(), vec3::left), 0.999f) << "the spin axis stays put";
  Time::SetTimeScale(0.0f);
  // Serves both checks below: the rotation must not change at time scale zero, nor afterwards at
  // normal speed with the component disabled.
  Quat paused = rotor.transform().rotation();
  Frames(30);
  EXPECT_LT(Angle(rotor.transform().rotation(), paused), 1e-3f) << "a paused game stands still";
  Time::SetTimeScale(1.0f);
  spin.SetEnabled(false);
  Frames(30);
  EXPECT_LT(Angle(rotor.transform().rotation(), paused), 1e-3f);
}

}  // namespace
}  // namespace rb
