// The bus's mode changes step by step on the real prefab: what is shown,
// enabled and set on the body at each moment of take-off and landing, a
// landing asked for before the rotors spin, and the music around the
// transformation sounds.

#include <gtest/gtest.h>

#include <sstream>

#include "BusWorld.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/kit/HelicopterFlightController.h"
#include "platform/kit/Spin.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace rb::test {
namespace {

using State = FlyingBusFunctions::State;

// Everything the mode changes touch, read from the live scene.
struct Snapshot {
  // The defaults describe the bus standing on the ground in drive mode. Ground() returns them
  // untouched and the other moments are written as changes to them, so altering a default here
  // moves every expected moment that does not set that field itself.
  State state = State::Ground;
  bool gravity = true;
  float mass = 2000.0f;
  int constraints = 0;
  bool drive = true, canControl = true, flight = false;
  bool driveCollider = true, flightCollider = false;
  bool visibleWheels = false, actualWheels = true, wheelColliders = true;
  bool rotorsSpin = false;  // shown and spinning
  // True when the Animator of each display wheel is enabled; a single one switched off makes it
  // false.
  bool foldAnimators = false;
  bool wings = false, guns = true;
  bool airButton = true, groundButton = false;
  bool groundControls = true, airControls = false;
  bool groundGuns = true, airGuns = false;
  bool transformAudio = false, reverseAudio = false, flyingSound = false;

  // The defaulted comparison covers each member, floats exactly, so a new field is compared
  // without further work. It does need a line in Describe and one in Take.
  bool operator==(const Snapshot&) const = default;
};

// Spells a snapshot out as one line for failure messages, with the booleans as 0 and 1, so that
// the got and want lines can be compared word by word.
std::string Describe(const Snapshot& s) {
  std::ostringstream o;
  o << FlyingBusFunctions::StateName(s.state) << " gravity " << s.gravity << " mass " << s.mass << " constraints "
    << s.constraints << " drive " << s.drive << " canControl " << s.canControl << " flight " << s.flight
    << " driveCollider " << s.driveCollider << " flightCollider " << s.flightCollider << " visibleWheels "
    << s.visibleWheels << " actualWheels " << s.actualWheels << " wheelColliders " << s.wheelColliders << " rotorsSpin "
    << s.rotorsSpin << " foldAnimators " << s.foldAnimators << " wings " << s.wings << " guns " << s.guns
    << " airButton " << s.airButton << " groundButton " << s.groundButton << " groundControls " << s.groundControls
    << " airControls " << s.airControls << " groundGuns " << s.groundGuns << " airGuns " << s.airGuns
    << " transformAudio " << s.transformAudio << " reverseAudio " << s.reverseAudio << " flyingSound " << s.flyingSound;
  return o.str();
}

// Reads the live objects rather than anything the bus remembers about them. Objects are judged by
// activeInHierarchy, so a part under a hidden parent counts as hidden; colliders must be both
// enabled and on an active object.
Snapshot Take(const BusWorld& w) {
  FlyingBusFunctions& bus = w.bus();
  Snapshot s;
  s.state = bus.state();
  s.gravity = bus.BusRigidbody->useGravity();
  s.mass = bus.BusRigidbody->mass();
  s.constraints = bus.BusRigidbody->constraints();
  s.drive = bus.DriveController->enabled();
  s.canControl = bus.DriveController->canControl;
  s.flight = bus.FlightController->enabled();
  s.driveCollider = bus.DriveCollider->isActiveAndEnabled();
  s.flightCollider = bus.FlightCollider->isActiveAndEnabled();
  s.visibleWheels = bus.VisibleWheels->activeInHierarchy();
  s.actualWheels = bus.ActualWheels->activeInHierarchy();
  s.wheelColliders = bus.WheelColliders->activeInHierarchy();
  // Both start true and are narrowed by each wheel in turn, so they stay true only if the wheels
  // agree.
  bool spin = true, animators = true;
  for (int i = 0; i < FlyingBusFunctions::kDisplayWheels; ++i) {
    GameObject& wheel = bus.VisibleWheels->transform().GetChild(i)->gameObject();
    spin = spin && wheel.GetComponent<Spin>()->enabled();
    animators = animators && wheel.GetComponent<Animator>()->enabled();
  }
  // Spin may be enabled on wheels that are hidden, as after a landing; that does not count as
  // rotors spinning.
  s.rotorsSpin = spin && s.visibleWheels;
  s.foldAnimators = animators;
  s.wings = bus.LeftWing->activeInHierarchy() && bus.RightWing->activeInHierarchy();
  // The line above joins the two wings with "and", which would report one lone wing as no wings.
  // This check makes such a mismatch fail by itself.
  EXPECT_EQ(bus.LeftWing->activeSelf(), bus.RightWing->activeSelf()) << "the wings go together";
  s.guns = bus.LeftMachineGun->activeInHierarchy() && bus.RightMachineGun->activeInHierarchy();
  EXPECT_EQ(bus.LeftMachineGun->activeSelf(), bus.RightMachineGun->activeSelf()) << "the guns go together";
  s.airButton = bus.AirModeButton->activeInHierarchy();
  s.groundButton = bus.GroundModeButton->activeInHierarchy();
  s.groundControls = bus.GroundControls->activeInHierarchy();
  s.airControls = bus.AirControls->activeInHierarchy();
  s.groundGuns = bus.GroundMachineGunsButton->activeInHierarchy();
  s.airGuns = bus.AirMachineGunsButton->activeInHierarchy();
  s.transformAudio = bus.TransformAudio->activeInHierarchy();
  s.reverseAudio = bus.TransformReverseAudio->activeInHierarchy();
  // The pointer is tested first, so a bus without a flying sound reads as silent instead of
  // crashing the test.
  s.flyingSound = bus.FlyingSound && bus.FlyingSound->enabled();
  return s;
}

Snapshot Ground() { return Snapshot{}; }

// Take-off moments: 0 to 1 s, 1 to 1.5 s, after 1.5 s.
Snapshot Lifting() {
  // Starts from the ground defaults and changes what the button press sets at once: the body
  // becomes light and weightless, the flight controller and its collider replace the driving ones,
  // and the display wheels stand in for the real ones while their Animators fold them. Wings and
  // guns keep their ground values until 1 s.
  Snapshot s;
  s.state = State::TakeOff;
  s.gravity = false;
  s.mass = 60.0f;
  s.constraints = 80;
  s.drive = false, s.canControl = false, s.flight = true;
  s.driveCollider = false, s.flightCollider = true;
  s.visibleWheels = true, s.actualWheels = false, s.wheelColliders = false;
  s.foldAnimators = true;
  s.airButton = false;
  s.groundControls = false;
  s.transformAudio = true;
  return s;
}

Snapshot WingsOut() {
  // Builds on Lifting, so mass 60, constraints 80, the flight collider and the take-off sound
  // carry over. Gravity returns, the wings take the place of the guns, and the landing button
  // appears, which is why a landing can be asked for before the take-off has ended.
  Snapshot s = Lifting();
  s.gravity = true;
  s.drive = true;  // without player control
  s.wings = true, s.guns = false;
  s.groundButton = true;
  return s;
}

Snapshot Air() {
  // Builds on WingsOut. The fold Animators go off as Spin comes on, so that one of the two at a
  // time turns the wheels, and the air controls and gun button arrive only now. The landing button
  // is carried over from WingsOut.
  Snapshot s = WingsOut();
  s.state = State::Air;
  s.drive = false;
  s.rotorsSpin = true, s.foldAnimators = false;
  s.airControls = true;
  s.groundGuns = false, s.airGuns = true;
  s.transformAudio = false, s.flyingSound = true;
  return s;
}

// Landing moments: 0 to 1 s, 1 to 1.5 s.
Snapshot Settling() {
  // Builds on Air because landing undoes it in steps. The physics and the driving controls come
  // back at the press, while the wings, the display wheels, the air gun button and the flying
  // sound stay as they were in flight.
  Snapshot s = Air();
  s.state = State::Landing;
  s.mass = 2000.0f;
  s.constraints = 0;
  s.drive = true, s.canControl = true, s.flight = false;
  s.driveCollider = true, s.flightCollider = false;
  s.wheelColliders = true;
  s.rotorsSpin = false, s.foldAnimators = true;
  s.groundButton = false;
  s.airControls = false;
  s.reverseAudio = true;
  return s;
}

Snapshot GunsBack() {
  // At 1 s only the wings and guns trade places. What is left, such as the real wheels and the
  // ground buttons, waits for 1.5 s, when the bus has to match Ground() again.
  Snapshot s = Settling();
  s.wings = false, s.guns = true;
  return s;
}

// Takes one snapshot and compares it as a whole, so one failure shows every field that differs at
// that moment.
void ExpectSnapshot(const BusWorld& w, const Snapshot& want, const std::string& when) {
  Snapshot got = Take(w);
  EXPECT_EQ(got, want) << when << "\n got:  " << Describe(got) << "\n want: " << Describe(want);
}

TEST(BusTimeline, TakeOffAndLandingStepThroughTheirStatesInOrder) {
  BusWorld w;
  ExpectSnapshot(w, Ground(), "at the start of the scene");

  struct Moment {
    float at;  // seconds since the button press
    Snapshot want;
    const char* name;
  };
  // The time is read before the click, so the moments below count from the press itself.
  float pressed = w.now();
  w.Click("AirMode");
  // The samples sit 0.02 s either side of each switch, a little more than one frame of 1/60 s.
  // Until stops at the first frame at or past the mark: 0.98 gives frame 59 at 0.983 s, 1.02 gives
  // frame 62 at 1.033 s, and the 1 s switch falls between them.
  for (const Moment& m : {Moment{0.5f, Lifting(), "take-off 0.5 s"}, Moment{0.98f, Lifting(), "take-off 0.98 s"},
                          Moment{1.02f, WingsOut(), "take-off 1.02 s"}, Moment{1.48f, WingsOut(), "take-off 1.48 s"},
                          Moment{1.52f, Air(), "take-off 1.52 s"}, Moment{4.0f, Air(), "in the air"}}) {
    w.Until(pressed, m.at);
    ExpectSnapshot(w, m.want, m.name);
  }

  pressed = w.now();
  w.Click("GroundMode");
  for (const Moment& m : {Moment{0.5f, Settling(), "landing 0.5 s"}, Moment{1.02f, GunsBack(), "landing 1.02 s"},
                          Moment{1.48f, GunsBack(), "landing 1.48 s"}, Moment{1.52f, Ground(), "landing 1.52 s"},
                          Moment{4.0f, Ground(), "on the ground"}}) {
    w.Until(pressed, m.at);
    ExpectSnapshot(w, m.want, m.name);
  }
}

TEST(BusTimeline, ModeButtonsAreOnlyThereWhenTheirChangeCanStart) {
  BusWorld w;
  float pressed = w.now();
  w.Click("AirMode");
  w.Frames(1);
  w.Click("AirMode");  // hidden: a second take-off cannot start
  // One frame into the take-off neither button may act, so the state asked for by the first click
  // has to survive both.
  w.Click("GroundMode");
  EXPECT_EQ(w.bus().state(), State::TakeOff);
  w.Until(pressed, 0.9f);
  w.Click("GroundMode");
  EXPECT_EQ(w.bus().state(), State::TakeOff) << "no landing before 1 s of take-off";
  w.Until(pressed, 3.0f);
  w.Click("GroundMode");
  EXPECT_EQ(w.bus().state(), State::Landing);
  // No frame has run since the click, so this is still the moment of the landing press.
  pressed = w.now();
  w.Until(pressed, 1.4f);
  w.Click("AirMode");
  EXPECT_EQ(w.bus().state(), State::Landing) << "no take-off until the landing has ended";
  // The landing ends at 1.5 s: 1.4 was too early for a new take-off, 1.6 is late enough.
  w.Until(pressed, 1.6f);
  EXPECT_EQ(w.bus().state(), State::Ground);
  w.Click("AirMode");
  EXPECT_EQ(w.bus().state(), State::TakeOff);
}

TEST(BusTimeline, ALandingBeforeTheRotorsSpinKeepsTheSpinAndEndsOnWorkingWheels) {
  BusWorld w;
  float takeOff = w.now();
  w.Click("AirMode");
  // 1.2 s lies between the return of the ground-mode button at 1 s and the start of the rotors at
  // 1.5 s, the one stretch in which both changes overlap.
  w.Until(takeOff, 1.2f);
  ASSERT_TRUE(w.Shown("BusControls/GroundMode")) << "the ground-mode button is back at 1 s";
  w.Click("GroundMode");
  // The landing starts about 1.2 s into the take-off, so the take-off's 1.5 s step arrives some
  // 0.3 s into the landing, and the landing itself ends near 2.7 s on the take-off's clock.
  float landing = w.now();
  ASSERT_EQ(w.bus().state(), State::Landing);

  w.Until(takeOff, 1.52f);
  // The pending rotor spin of the take-off still runs at 1.5 s...
  for (int i = 0; i < FlyingBusFunctions::kDisplayWheels; ++i) {
    GameObject& wheel = w.bus().VisibleWheels->transform().GetChild(i)->gameObject();
    EXPECT_TRUE(wheel.GetComponent<Spin>()->enabled()) << "display wheel " << i;
    // The late step also switches the fold Animators off, although the landing is still under way.
    EXPECT_FALSE(wheel.GetComponent<Animator>()->enabled()) << "display wheel " << i;
  }
  EXPECT_FALSE(w.bus().TransformAudio->activeSelf()) << "the take-off sound ends with it";
  // ...but leaves the landing in charge of the wheels and the controls.
  EXPECT_EQ(w.bus().state(), State::Landing);
  // The same late step normally disables the drive controller and shows the air controls, as Air()
  // lists. During a landing those two must be left alone, or the bus would come down without
  // steering.
  EXPECT_TRUE(w.bus().DriveController->enabled());
  EXPECT_TRUE(w.bus().DriveController->canControl);
  EXPECT_FALSE(w.bus().AirControls->activeSelf());

  // A complete ground snapshot shows that the late rotor step left nothing behind once the landing
  // had finished.
  w.Until(landing, 1.6f);
  ExpectSnapshot(w, Ground(), "after the landing");
}

TEST(BusTimeline, MusicComesBackAfterTheTransformationSoundsOnlyWhenSwitchedOn) {
  // With music 0 the player starts inactive, and it has to stay so after both sounds; with 1 it
  // has to come back each time.
  for (int music : {1, 0}) {
    BusWorld w({.music = music});
    GameObject& player = w.Get("Music");
    float pressed = w.now();
    w.Click("AirMode");
    w.Until(pressed, 0.5f);
    EXPECT_FALSE(player.activeSelf()) << "music " << music << ": quiet under the take-off sound";
    // Half a second past the 1.5 s end of the change, so the sound's object is already off.
    w.Until(pressed, 2.0f);
    EXPECT_EQ(player.activeSelf(), music == 1) << "music " << music << " after the take-off";
    pressed = w.now();
    w.Click("GroundMode");
    w.Until(pressed, 0.5f);
    EXPECT_FALSE(player.activeSelf()) << "music " << music << ": quiet under the landing sound";
    w.Until(pressed, 2.0f);
    EXPECT_EQ(player.activeSelf(), music == 1) << "music " << music << " after the landing";
  }
}

TEST(BusTimeline, FireButtonsTakeTouchesInTheirOwnMode) {
  BusWorld w;
  Image& ground = w.Component<Image>("BusControls/GroundMachineGunsButton");
  Image& air = w.Component<Image>("BusControls/AirMachineGunsButton");
  EXPECT_TRUE(ground.raycastTarget);
  float pressed = w.now();
  w.Click("AirMode");
  // No frame runs between the click and these checks: touches change over in the click itself,
  // well before the air gun button is shown at 1.5 s.
  EXPECT_FALSE(ground.raycastTarget);
  EXPECT_TRUE(air.raycastTarget);
  w.Until(pressed, 2.0f);
  w.Click("GroundMode");
  EXPECT_TRUE(ground.raycastTarget);
  EXPECT_FALSE(air.raycastTarget);
}

TEST(BusTimeline, APauseHoldsATransformationWhereItIs) {
  BusWorld w;
  float pressed = w.now();
  w.Click("AirMode");
  w.Until(pressed, 0.8f);
  // At scale 0 frames still run but game time stands still. Seconds is used for the wait because
  // it counts steps; Until watches the game clock and would not return.
  Time::SetTimeScale(0.0f);
  w.Seconds(3.0f);
  EXPECT_EQ(w.bus().state(), State::TakeOff);
  // The wings are due at 1 s and the pause began at 0.8 s, so a change that ran on real time would
  // have shown them by now.
  EXPECT_FALSE(w.bus().LeftWing->activeSelf());
  Time::SetTimeScale(1.0f);
  // The clock resumes from 0.8 s, so another 0.8 s of frames brings the bus past its 1.5 s step.
  w.Until(pressed, 1.6f);
  EXPECT_EQ(w.bus().state(), State::Air);
}

}  // namespace
}  // namespace rb::test
