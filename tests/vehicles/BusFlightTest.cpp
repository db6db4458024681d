// A scripted run through real physics, the way a player plays it from the
// on-screen controls: drive off, take off, climb, fly forward and turn, land,
// and drive away on the wheels again.

#include <gtest/gtest.h>

#include "BusWorld.h"
#include "platform/kit/HelicopterFlightController.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/Rigidbody.h"

namespace rb::test {
namespace {

using State = FlyingBusFunctions::State;

float Height(const BusWorld& w) { return w.root().transform().position().y; }

TEST(BusFlight, TakesOffFliesLandsAndDrivesAwayOnItsWheels) {
  BusWorld w;
  WheeledVehicleController& drive = *w.bus().DriveController;
  w.Seconds(1.0f);
  ASSERT_EQ(drive.groundedWheelCount(), 4) << "standing on its wheels";
  const float ground = Height(w);

  // A short drive first.
  w.Axis("Vertical", 1.0f);
  w.Seconds(2.0f);
  w.Axis("Vertical", 0.0f);
  EXPECT_GT(w.root().transform().position().z, 5.0f) << "drove forward";

  w.Click("AirMode");
  w.Seconds(2.0f);
  ASSERT_EQ(w.bus().state(), State::Air);
  EXPECT_FALSE(drive.enabled());
  EXPECT_EQ(drive.groundedWheelCount(), 0) << "the wheels left the world";

  w.Axis("Lift", 1.0f);
  w.Seconds(3.0f);
  w.Axis("Lift", 0.0f);
  float climbed = Height(w) - ground;
  EXPECT_GT(climbed, 10.0f) << "climbed on the rotors";

  // Forward flight along the heading, then a turn; the altitude holds.
  Vec3 from = w.root().transform().position();
  w.Axis("Vertical", 1.0f);
  w.Seconds(3.0f);
  Vec3 to = w.root().transform().position();
  EXPECT_GT(to.z - from.z, 30.0f) << "flew forward";
  EXPECT_NEAR(to.y, from.y, 2.0f) << "held its altitude";
  w.Axis("Horizontal", 1.0f);
  w.Seconds(1.5f);
  w.Axis("Horizontal", 0.0f);
  w.Axis("Vertical", 0.0f);
  float heading = w.root().transform().eulerAngles().y;
  EXPECT_GT(heading, 45.0f);
  EXPECT_LT(heading, 180.0f);
  // Only the heading turns: the flying body is held level.
  Vec3 euler = w.root().transform().eulerAngles();
  for (float a : {euler.x, euler.z}) EXPECT_LT(std::min(a, 360.0f - a), 1.0f);

  w.Click("GroundMode");
  ASSERT_EQ(w.bus().state(), State::Landing);
  for (int i = 0; i < 60 * 10 && !(drive.groundedWheelCount() == 4 && w.bus().state() == State::Ground); ++i)
    w.Frames(1);
  w.Seconds(1.0f);

  ASSERT_EQ(w.bus().state(), State::Ground);
  EXPECT_EQ(drive.groundedWheelCount(), 4) << "back on its wheels";
  EXPECT_NEAR(Height(w), ground, 0.5f);
  EXPECT_TRUE(drive.enabled());
  EXPECT_TRUE(drive.canControl);
  EXPECT_FALSE(w.bus().FlightController->enabled());
  EXPECT_EQ(w.bus().BusBody->transform().localRotation(), kIdentity) << "the body sits straight again";

  // And it drives away along its new heading.
  Vec3 parked = w.root().transform().position();
  Vec3 ahead = w.root().transform().forward();
  w.Axis("Vertical", 1.0f);
  w.Seconds(2.0f);
  w.Axis("Vertical", 0.0f);
  EXPECT_GT(Dot(w.root().transform().position() - parked, ahead), 5.0f);
  EXPECT_GT(drive.speed, 3.0f);
  EXPECT_EQ(w.bus().state(), State::Ground);
}

}  // namespace
}  // namespace rb::test
