// The physics sandbox scene, driven through the input axes as a script drives it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/grounds/PhysicsSandbox.h"

namespace rb {
namespace {

// Drives the sandbox car by setting the script input axes and stepping the engine, then judges the
// run by the car's wheels and position and by the counters in the scene's log. Each test gets its
// own engine and freshly built scene from SetUp, so resets and water entries start from that
// scene's own log. An axis keeps its value across steps until a test sets it again.
class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().LoadImmediately("PhysicsSandbox", BuildPhysicsSandbox);
    log_ = engine_.activeScene()->FindObjectOfType<SandboxLog>();
    // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs with a
    // null log.
    ASSERT_NE(log_, nullptr);
    car_ = log_->car.get();
    drive_ = car_->GetComponent<WheeledVehicleController>();
  }
  void Axis(const char* name, float v) { engine_.input().SetAxis(InputSource::Script, name, v); }
  void Seconds(float s) { engine_.Step(s); }

  Engine engine_;
  SandboxLog* log_ = nullptr;
  GameObject* car_ = nullptr;
  WheeledVehicleController* drive_ = nullptr;
};

TEST_F(SandboxTest, DrivesOverTheKerbAndJumpsTheRampLandingOnItsWheels) {
  // Lets the car settle, so that all four wheels touch the ground before the throttle opens.
  Seconds(1.0f);
  EXPECT_EQ(drive_->groundedWheelCount(), 4);
  Axis("Vertical", 1.0f);
  Seconds(5.0f);  // kerb at 30, ramp foot at 70
  EXPECT_GT(drive_->speed, 18.0f);
  Seconds(1.5f);
  EXPECT_GT(log_->airTime, 0.2f) << "left the ramp's top edge";
  Seconds(1.0f);            // down again
  Axis("Vertical", -1.0f);  // brakes against the motion
  Seconds(1.3f);
  Axis("Vertical", 0.0f);
  Seconds(2.0f);
  EXPECT_NEAR(drive_->speed, 0.0f, 0.1f);
  EXPECT_EQ(drive_->groundedWheelCount(), 4) << "landed on its wheels";
  EXPECT_GT(car_->transform().up().y, 0.98f);
  EXPECT_GT(car_->transform().position().z, 100.0f);
  EXPECT_EQ(log_->resets, 0);
  EXPECT_GT(log_->distanceDriven, 100.0f);
}

TEST_F(SandboxTest, DrivingIntoTheWaterSendsTheCarBackOnce) {
  // From beside the pool, heading for it (-X).
  Seconds(0.5f);
  car_->transform().SetPositionAndRotation(Vec3(-15.0f, 0.6f, 10.0f), Euler(0.0f, -90.0f, 0.0f));
  Axis("Vertical", 0.7f);
  // Runs single frames and stops on the one that records the first entry, giving up after 600
  // frames, or 10 seconds. The throttle is still open, so longer steps could carry the car away
  // from the start before its distance is checked.
  for (int i = 0; i < 600 && log_->waterEntries == 0; ++i) engine_.Frame(1.0f / 60.0f);
  EXPECT_EQ(log_->waterEntries, 1);
  EXPECT_EQ(log_->resets, 1);
  EXPECT_LT(Distance(car_->transform().position(), log_->startPosition), 1.0f);
  Axis("Vertical", 0.0f);
  Seconds(2.0f);
  EXPECT_EQ(log_->waterEntries, 1) << "the car's second box entering counts no more";
  EXPECT_EQ(log_->playAreaExits, 0);
  EXPECT_EQ(drive_->groundedWheelCount(), 4);
}

TEST_F(SandboxTest, CratesStandUntilHitAndThenScatter) {
  std::vector<GameObject*> crates;
  for (auto& go : engine_.activeScene()->objects())
    if (go->name() == "Crate") crates.push_back(go.get());
  ASSERT_EQ(crates.size(), 16u + 9u + 4u);
  Seconds(4.0f);
  float highest = 0.0f;
  for (GameObject* c : crates) highest = std::max(highest, c->transform().position().y);
  EXPECT_NEAR(highest, 2.5f, 0.05f) << "the pyramid stands";
  for (GameObject* c : crates) EXPECT_TRUE(c->GetComponent<Rigidbody>()->IsSleeping());
  // Drive round into it: the crates sit 20 to the left and 40 ahead.
  car_->transform().SetPositionAndRotation(Vec3(-18.5f, 0.6f, 20.0f), kIdentity);
  Axis("Vertical", 1.0f);
  Seconds(3.0f);
  int moved = 0;
  // Adds one for each crate that is awake or lies below 0.4. All 29 were asleep before the drive,
  // so an awake one has been disturbed, while the height catches one that fell and went back to
  // sleep.
  for (GameObject* c : crates)
    moved += !c->GetComponent<Rigidbody>()->IsSleeping() || c->transform().position().y < 0.4f;
  EXPECT_GT(moved, 10) << "the car ploughed through the pyramid";
}

}  // namespace
}  // namespace rb
