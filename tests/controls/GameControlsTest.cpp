// The player's controls: the defaults, choices kept in the preference store
// (and read back after a restart), a control never doing two things in one
// vehicle, reset, and the key names that texts show.
#include <gtest/gtest.h>

#include <set>

#include "controls/GameControls.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "support/RefusingPrefStore.h"

namespace rb::controls {
namespace {

class GameControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = Prefs::Install(MakeMemoryPrefStore()); }
  void TearDown() override { Prefs::Install(std::move(previous_)); }
  const Action& A(const char* id) {
    const Action* a = FindAction(id);
    EXPECT_NE(a, nullptr) << id;
    return *a;
  }
  std::unique_ptr<PrefStore> previous_;
};

InputControl Key(char c) { return InputControl::Key(keys::Letter(c)); }

TEST_F(GameControlsTest, DefaultsGiveEveryActionAKeyAndAPadControlAndNoClashesInEveryScheme) {
  for (int scheme : {0, 1, 2, 3}) {  // 0: none chosen yet
    SCOPED_TRACE("scheme " + std::to_string(scheme));
    Prefs::SetInt("TruckController", scheme);
    for (const Action& a : Actions()) {
      EXPECT_FALSE(Bound(a, Slot::Key).none()) << a.id;
      EXPECT_TRUE(Bound(a, Slot::Pad).onGamepad()) << a.id;
      EXPECT_FALSE(Bound(a, Slot::Key).onGamepad()) << a.id;
    }
    // Within one vehicle no control does two things.
    for (unsigned vehicle : {kBus, kTruck, kPlane}) {
      std::set<int> keys, pads;
      for (const Action& a : Actions()) {
        if (!(a.vehicles & vehicle)) continue;
        for (Slot s : {Slot::Key, Slot::AltKey})
          if (InputControl c = Bound(a, s); !c.none()) {
            EXPECT_TRUE(keys.insert(c.Pack()).second) << a.id << " " << c.Name();
          }
        EXPECT_TRUE(pads.insert(Bound(a, Slot::Pad).Pack()).second) << a.id;
      }
    }
  }
  // The wheel scheme puts the pedals on the triggers.
  EXPECT_EQ(Bound(A("Forward"), Slot::Pad), InputControl::Pad(PadButton::RightTrigger));
  EXPECT_EQ(Bound(A("Back"), Slot::Pad), InputControl::Pad(PadButton::LeftTrigger));
  Prefs::SetInt("TruckController", 2);
  EXPECT_EQ(Bound(A("Forward"), Slot::Pad), InputControl::Stick(PadStickHalf::LeftUp));
  // Ids are preference keys: one each.
  std::set<std::string> ids;
  for (const Action& a : Actions()) EXPECT_TRUE(ids.insert(a.id).second) << a.id;
}

TEST_F(GameControlsTest, AChoiceIsStoredUnderItsOwnKeyAndFeedsTheTable) {
  Bind(A("Forward"), Slot::Key, Key('I'));
  EXPECT_EQ(Prefs::GetInt("BindKeyForward"), keys::Letter('I'));
  // Nothing else was written: the other places keep their defaults, and the
  // game's own keys are untouched.
  EXPECT_EQ(Prefs::store().All().size(), 1u);
  EXPECT_EQ(Bound(A("Forward"), Slot::AltKey), InputControl::Key(keys::kUp));

  Input input;
  ApplyBindings(input);
  bool found = false;
  for (const InputBinding& b : input.bindings().bindings)
    if (b.name == "Vertical" && b.axisValue > 0) {
      found = true;
      EXPECT_EQ(b.controls.front(), Key('I'));
      EXPECT_EQ(std::count(b.controls.begin(), b.controls.end(), Key('W')), 0);
    }
  EXPECT_TRUE(found);
}

TEST_F(GameControlsTest, AControlTakenByOneActionLeavesTheOthersOfItsVehicles) {
  struct Case {
    const char* action;
    Slot slot;
    InputControl control;
    const char* loser;  // the action that had it, or "" when it stays
    Slot loserSlot;
  };
  const Case cases[] = {
      // Space was the machine guns': the rocket takes it in the bus.
      {"Rocket", Slot::Key, InputControl::Key(keys::kSpace), "MachineGuns", Slot::Key},
      // F is also the plane's missile; the bus's rocket taking G leaves F alone,
      // and the grenades lose G.
      {"Rocket", Slot::Key, Key('G'), "Grenades", Slot::Key},
      // Different vehicles share: the truck's volley on V, the bus's fly key, clashes with nothing.
      {"Volley", Slot::Key, Key('V'), "", Slot::Key},
      // The pad's column is its own: LB for the front guns takes it off the grenades only.
      {"FrontGuns", Slot::Pad, InputControl::Pad(PadButton::LeftShoulder), "Grenades", Slot::Pad},
      // A key moved to an action's second place leaves its first.
      {"Forward", Slot::AltKey, Key('W'), "Forward", Slot::Key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " takes " + c.control.Name());
    ResetToDefaults();
    Bind(A(c.action), c.slot, c.control);
    EXPECT_EQ(Bound(A(c.action), c.slot), c.control);
    if (*c.loser) {
      EXPECT_TRUE(Bound(A(c.loser), c.loserSlot).none());
    }
  }
  ResetToDefaults();
  Bind(A("Volley"), Slot::Key, Key('V'));
  EXPECT_EQ(Bound(A("FlyOrLand"), Slot::Key), Key('V'));
  EXPECT_EQ(Bound(A("Missile"), Slot::Key), Key('F'));
}

TEST_F(GameControlsTest, ResetForgetsEveryChoiceAndAnEmptiedPlaceStaysEmpty) {
  Prefs::SetInt("Cash", 500);
  Bind(A("Pause"), Slot::AltKey, {});
  Bind(A("Gunner"), Slot::Pad, InputControl::Pad(PadButton::B));
  EXPECT_TRUE(Bound(A("Pause"), Slot::AltKey).none());
  EXPECT_EQ(Prefs::GetInt("BindAltKeyPause"), -1);
  ResetToDefaults();
  EXPECT_EQ(Bound(A("Pause"), Slot::AltKey), Key('P'));
  EXPECT_EQ(Bound(A("Gunner"), Slot::Pad), InputControl::Pad(PadButton::A));
  EXPECT_EQ(Prefs::store().All().size(), 1u) << "only the cash is left";
  // A damaged stored value reads as nothing, never as some other control.
  Prefs::SetInt("BindKeyRocket", 987654);
  EXPECT_TRUE(Bound(A("Rocket"), Slot::Key).none());
}

TEST_F(GameControlsTest, AStoreThatRefusesTheChoiceLeavesEveryControlAsItWas) {
  Bind(A("Rocket"), Slot::Key, Key('X'));
  test::RefusingPrefStore& full = test::FillTheDisk();
  // Space moving to the rocket would also empty the machine guns' place: neither happens.
  EXPECT_FALSE(Bind(A("Rocket"), Slot::Key, InputControl::Key(keys::kSpace)));
  EXPECT_EQ(Bound(A("Rocket"), Slot::Key), Key('X'));
  EXPECT_EQ(Bound(A("MachineGuns"), Slot::Key), InputControl::Key(keys::kSpace));
  EXPECT_FALSE(ResetToDefaults());
  EXPECT_EQ(Bound(A("Rocket"), Slot::Key), Key('X'));
  EXPECT_EQ(full.refused, 2);
}

TEST_F(GameControlsTest, TextsNameTheKeysThePlayerHasNow) {
  EXPECT_EQ(FillControlNames("Press {Rocket} to fire, {Gunner} for the gunner.", false),
            "Press F to fire, Tab for the gunner.");
  EXPECT_EQ(FillControlNames("{Forward} drives", false), "W / Up drives");
  EXPECT_EQ(FillControlNames("{Rocket} on a pad", true), "RB on a pad");
  Bind(A("Rocket"), Slot::Key, Key('X'));
  EXPECT_EQ(FillControlNames("{Rocket}", false), "X");
  // Unknown names and lone braces are left as written, and are found.
  EXPECT_EQ(FillControlNames("{Jump} {Rocket", false), "{Jump} {Rocket");
  EXPECT_EQ(UnknownControlMark("{Rocket} and {Jump} and {Fly}"), "Jump");
  EXPECT_EQ(UnknownControlMark("{Rocket} {Forward/1} {Rocket"), "");
  // The first control only: the four driving keys as one word.
  EXPECT_EQ(FillControlNames("{Forward/1}{Left/1}{Back/1}{Right/1}", false), "WASD");
}

}  // namespace
}  // namespace rb::controls
