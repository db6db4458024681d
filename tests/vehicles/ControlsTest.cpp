// The bus's on-screen controls under real fingers: the fire buttons hold their
// virtual buttons, the sticks write their axes, the mode buttons start the
// changes, and each mode shows its own set.

#include <gtest/gtest.h>

#include "BusWorld.h"

namespace rb::test {
namespace {

using State = FlyingBusFunctions::State;

// Drives the bus's on-screen controls with simulated fingers, checking both what they feed into
// the engine's input and which of them show in each mode. One test presses or drags the listed
// widgets, reads the matching button or axis a frame later, and taps the mode buttons to take the
// bus from the ground into the air and on into landing. The other compares a table of widgets with
// the screen on the ground, in the air and on the ground again. Each builds its own BusWorld, and
// the air checks need the take-off to have finished first.
TEST(BusControls, FingersOnTheControlsFeedTheInputsTheBusReads) {
  BusWorld w;
  const Input& input = w.engine.input();
  struct Case {
    const char* widget;
    Vec2 drag;  // pixels from the widget's centre; 0 for a button
    const char* input;
    bool axis;
  };
  auto run = [&](const Case& c, const char* mode) {
    Vec2 at = w.ScreenCentre(std::string("BusControls/") + c.widget);
    w.FingerDown(3, at);
    // A drag of {0, -90} must read as a positive axis, since screen y grows downwards; a button
    // has no drag and skips the move.
    if (c.drag != Vec2(0.0f)) w.FingerMove(3, at + c.drag);
    w.Frames(1);  // what a widget writes is read from the next frame on
    float value = c.axis ? input.GetAxis(c.input) : (input.GetButton(c.input) ? 1.0f : 0.0f);
    w.FingerUp(3, at + c.drag);
    // Letting go also needs a frame to show in the input, so the second reading waits for this
    // one.
    w.Frames(1);
    float after = c.axis ? input.GetAxis(c.input) : (input.GetButton(c.input) ? 1.0f : 0.0f);
    EXPECT_GT(value, 0.5f) << mode << ": " << c.widget;
    EXPECT_EQ(after, 0.0f) << mode << ": " << c.widget << " lets go";
  };

  for (const Case& c : {Case{"GroundMachineGunsButton", {0, 0}, "FireMachineGuns", false},
                        Case{"FireHandleGun", {0, 0}, "FireHandleGun", false},
                        Case{"GroundControls/DriveJoystick", {0, -90}, "Vertical", true},
                        Case{"GroundControls/DriveJoystick", {90, 0}, "Horizontal", true}})
    run(c, "ground");

  // No frame runs between the tap and the check below, so the change has to start while the finger
  // events are handled.
  w.FingerDown(4, w.ScreenCentre("BusControls/AirMode"));
  w.FingerUp(4, w.ScreenCentre("BusControls/AirMode"));
  ASSERT_EQ(w.bus().state(), State::TakeOff) << "a tap on the fly button";
  w.Seconds(2.0f);
  ASSERT_EQ(w.bus().state(), State::Air);
  for (const Case& c :
       {Case{"AirMachineGunsButton", {0, 0}, "FireMachineGuns", false},
        Case{"FireHandleGun", {0, 0}, "FireHandleGun", false}, Case{"AirControls/LiftJoystick", {0, -90}, "Lift", true},
        Case{"AirControls/FlyJoystick", {0, -90}, "Vertical", true},
        Case{"AirControls/FlyJoystick", {90, 0}, "Horizontal", true}})
    run(c, "air");

  // The lift stick only climbs and sinks: a sideways drag turns nothing.
  Vec2 lift = w.ScreenCentre("BusControls/AirControls/LiftJoystick");
  // The last air case has already let go of Horizontal, so a value read here could only come from
  // this drag.
  w.FingerDown(5, lift);
  w.FingerMove(5, lift + Vec2(90.0f, 0.0f));
  w.Frames(1);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  w.FingerUp(5, lift + Vec2(90.0f, 0.0f));

  w.FingerDown(4, w.ScreenCentre("BusControls/GroundMode"));
  w.FingerUp(4, w.ScreenCentre("BusControls/GroundMode"));
  EXPECT_EQ(w.bus().state(), State::Landing) << "a tap on the drive button";
}

TEST(BusControls, EachModeShowsItsOwnSticksAndFireButton) {
  BusWorld w;
  struct Expect {
    const char* path;
    bool ground, air;
  };
  const Expect table[] = {{"BusControls/GroundControls", true, false},
                          {"BusControls/AirControls", false, true},
                          {"BusControls/GroundMachineGunsButton", true, false},
                          {"BusControls/AirMachineGunsButton", false, true},
                          {"BusControls/AirMode", true, false},
                          {"BusControls/GroundMode", false, true},
                          {"BusControls/FireHandleGun", true, true},
                          {"BusControls/FireGrenades", true, true},
                          {"BusControls/FireRocket", true, true}};
  for (const Expect& e : table) EXPECT_EQ(w.Shown(e.path), e.ground) << "ground: " << e.path;
  w.Click("AirMode");
  w.Seconds(2.0f);
  for (const Expect& e : table) EXPECT_EQ(w.Shown(e.path), e.air) << "air: " << e.path;
  w.Click("GroundMode");
  w.Seconds(2.0f);
  // The ground column serves again, so a widget left showing or hidden by the round trip fails
  // here.
  for (const Expect& e : table) EXPECT_EQ(w.Shown(e.path), e.ground) << "ground again: " << e.path;
}

}  // namespace
}  // namespace rb::test
