/*
 * Holds the fixed table of actions and works out which control sits in each of their places: a
 * number stored in Prefs wins, otherwise the default, which for the pad depends on the scheme. The
 * input table, the help names and the marks in texts all read through Bound, so they agree with
 * each other. Bind and ResetToDefaults change only the store; a running Input keeps its old table
 * until ApplyBindings builds a new one and hands it over, so callers do that after a change.
 */
#include "controls/GameControls.h"

#include <algorithm>

#include "missions/PrefKeys.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"

namespace rb::controls {

namespace {

using C = InputControl;
using H = PadStickHalf;
using P = PadButton;

C Key(char letter) { return C::Key(keys::Letter(letter)); }
constexpr C kNone{};

// Stored for a place the player emptied (0, a key never written, is the default).
constexpr int kStoredNothing = -1;

// Full right-stick tilt or a held camera key turns the camera this fast ("Mouse X").
constexpr float kCameraTurn = 0.6f;
// A mouse drag turns it by this much per pixel.
constexpr float kCameraPerPixel = 0.1f;

// Indexed by the number of the Slot, so the order must follow the enum. The prefixes are part of
// the stored keys: after a rename, saved choices would no longer be found.
const char* const kSlotPrefixes[kSlots] = {"BindKey", "BindAltKey", "BindPad"};

// The pad's defaults that the wheel scheme changes: the pedals on the
// triggers, and the guns that sat there on face buttons.
struct WheelDefault {
  const char* id;
  InputControl pad;
};
// Pad places not listed here keep the action's own default. FrontGuns and Shotgun can both take B
// because one belongs to the bus and the other to the truck.
const WheelDefault kWheelPads[] = {{"Forward", C::Pad(P::RightTrigger)},
                                   {"Back", C::Pad(P::LeftTrigger)},
                                   {"MachineGuns", C::Pad(P::X)},
                                   {"FrontGuns", C::Pad(P::B)},
                                   {"Shotgun", C::Pad(P::B)}};

// Key and AltKey count as one column, Pad as the other.
bool SameColumn(Slot a, Slot b) { return (a == Slot::Pad) == (b == Slot::Pad); }

}  // namespace

const std::vector<Action>& Actions() {
  // Built on the first call and constant from then on, so pointers to its elements stay valid;
  // FindAction hands them out and Bind compares them.
  static const std::vector<Action> actions = {
      {"Forward", "Forward", kEveryVehicle, "Vertical", 1.0f, {Key('W'), C::Key(keys::kUp), C::Stick(H::LeftUp)}},
      {"Back",
       "Back / reverse",
       kEveryVehicle,
       "Vertical",
       -1.0f,
       {Key('S'), C::Key(keys::kDown), C::Stick(H::LeftDown)}},
      {"Left", "Left", kEveryVehicle, "Horizontal", -1.0f, {Key('A'), C::Key(keys::kLeft), C::Stick(H::LeftLeft)}},
      {"Right", "Right", kEveryVehicle, "Horizontal", 1.0f, {Key('D'), C::Key(keys::kRight), C::Stick(H::LeftRight)}},
      {"Climb",
       "Climb / throttle up",
       kBus | kPlane,
       "Lift",
       1.0f,
       {Key('E'), C::Key(keys::kPageUp), C::Stick(H::RightUp)}},
      {"Sink",
       "Sink / throttle down",
       kBus | kPlane,
       "Lift",
       -1.0f,
       {Key('Q'), C::Key(keys::kPageDown), C::Stick(H::RightDown)}},
      {"FlyOrLand", "Fly or land", kBus, "ToggleFlight", 0.0f, {Key('V'), kNone, C::Pad(P::Y)}},
      {"MachineGuns",
       "Machine guns",
       kBus | kTruck,
       "FireMachineGuns",
       0.0f,
       {C::Key(keys::kSpace), kNone, C::Pad(P::RightTrigger)}},
      {"FrontGuns",
       "Front guns",
       kBus,
       "FireHandleGun",
       0.0f,
       {C::Key(keys::kLeftShift), kNone, C::Pad(P::LeftTrigger)}},
      {"Rocket", "Rocket", kBus, "FireRocket", 0.0f, {Key('F'), kNone, C::Pad(P::RightShoulder)}},
      {"Grenades", "Grenades", kBus, "FireGrenades", 0.0f, {Key('G'), kNone, C::Pad(P::LeftShoulder)}},
      {"Gunner", "Gunner: nearest enemy", kBus, "ShootNearestEnemy", 0.0f, {C::Key(keys::kTab), kNone, C::Pad(P::A)}},
      {"Volley", "Truck volley", kTruck, "FireVolley", 0.0f, {Key('R'), kNone, C::Pad(P::LeftShoulder)}},
      {"TruckMissiles",
       "Truck missiles",
       kTruck,
       "FireTruckMissiles",
       0.0f,
       {Key('F'), kNone, C::Pad(P::RightShoulder)}},
      // The truck's other three weapons sit where the bus keeps its like:
      // the homing rocket on the bus's grenade key, the close-range shotgun on
      // the front guns' and the instant laser on the gunner's.
      {"Chaser", "Truck chaser rocket", kTruck, "FireChaserRocket", 0.0f, {Key('G'), kNone, C::Pad(P::Y)}},
      {"Shotgun",
       "Truck shotgun",
       kTruck,
       "FireShotGun",
       0.0f,
       {C::Key(keys::kLeftShift), kNone, C::Pad(P::LeftTrigger)}},
      {"Laser", "Truck laser", kTruck, "FirePrismLaser", 0.0f, {C::Key(keys::kTab), kNone, C::Pad(P::A)}},
      {"Missile", "Plane missile", kPlane, "FireMissile", 0.0f, {Key('F'), kNone, C::Pad(P::RightShoulder)}},
      {"Lock", "Plane lock", kPlane, "LockTarget", 0.0f, {Key('T'), kNone, C::Pad(P::LeftShoulder)}},
      {"CameraLeft", "Camera left", kEveryVehicle, "Mouse X", -kCameraTurn, {Key('Z'), kNone, C::Stick(H::RightLeft)}},
      {"CameraRight",
       "Camera right",
       kEveryVehicle,
       "Mouse X",
       kCameraTurn,
       {Key('C'), kNone, C::Stick(H::RightRight)}},
      {"Pause", "Pause", kEveryVehicle, "Pause", 0.0f, {C::Key(keys::kEscape), Key('P'), C::Pad(P::Start)}},
  };
  return actions;
}

const Action* FindAction(std::string_view id) {
  for (const Action& a : Actions())
    if (id == a.id) return &a;
  return nullptr;
}

std::string PrefKey(const Action& action, Slot slot) {
  return std::string(kSlotPrefixes[static_cast<int>(slot)]) + action.id;
}

Scheme CurrentScheme() {
  int stored = Prefs::GetInt(pref::kTruckController);
  // Any number other than 1 or 3 gives KeysAndPad.
  return stored == 1 ? Scheme::OnScreen : stored == 3 ? Scheme::Wheel : Scheme::KeysAndPad;
}

InputControl Default(const Action& action, Slot slot) {
  // The scheme is read on each call, so switching it moves only the places without a stored
  // choice: Forward's pad default goes from the left stick to the right trigger.
  if (slot == Slot::Pad && CurrentScheme() == Scheme::Wheel)
    for (const WheelDefault& w : kWheelPads)
      if (std::string_view(w.id) == action.id) return w.pad;
  return action.defaults[static_cast<int>(slot)];
}

InputControl Bound(const Action& action, Slot slot) {
  std::string key = PrefKey(action, slot);
  // A missing key and a stored 0 both lead to the default, so an emptied place needs its own mark,
  // -1, to stay empty.
  int stored = Prefs::HasKey(key) ? Prefs::GetInt(key) : 0;
  if (stored == 0) return Default(action, slot);
  return InputControl::Unpack(stored);  // a damaged value reads as nothing
}

bool Bind(const Action& action, Slot slot, InputControl control) {
  // One transaction: the control never ends up on two actions, nor lost from
  // both, whatever happens to the write.
  Prefs::Transaction choice;
  if (!control.none()) {
    for (const Action& other : Actions()) {
      // Only actions that share a vehicle bit can clash. Binding F to Volley (truck, 2) passes
      // over Rocket (bus, 1), since 1 & 2 is 0, but empties TruckMissiles (truck, 2) if it holds
      // F.
      if ((other.vehicles & action.vehicles) == 0) continue;
      for (int s = 0; s < kSlots; ++s) {
        Slot place = static_cast<Slot>(s);
        // Skips just the place being set; the action's other key place is still checked, so moving
        // a control from Key to AltKey empties Key. The test is by address, so the action must be
        // the element of Actions() itself, not a copy.
        if (&other == &action && place == slot) continue;
        // Bound counts defaults too, so a clash with a place the player never touched stores -1
        // there. Deleting its key instead would bring the same default back.
        if (SameColumn(place, slot) && Bound(other, place) == control)
          choice.SetInt(PrefKey(other, place), kStoredNothing);
      }
    }
  }
  int value = control.none() ? kStoredNothing : control.Pack();
  std::string key = PrefKey(action, slot);
  // Writes only a real change, so choosing the same control again can leave the transaction empty,
  // which counts as success without a commit.
  if (!Prefs::HasKey(key) || Prefs::GetInt(key) != value) choice.SetInt(key, value);
  return choice.empty() || choice.Commit();
}

bool ResetToDefaults() {
  Prefs::Transaction reset;
  for (const Action& action : Actions())
    for (int s = 0; s < kSlots; ++s) {
      std::string key = PrefKey(action, static_cast<Slot>(s));
      // With no stored choices nothing is queued, and the reset succeeds without a commit.
      if (Prefs::HasKey(key)) reset.DeleteKey(key);
    }
  return reset.empty() || reset.Commit();
}

InputBindings BuildInputBindings() {
  InputBindings table = InputBindings::WithUiDefaults();
  for (const Action& action : Actions()) {
    std::vector<InputControl> controls;
    for (int s = 0; s < kSlots; ++s)
      if (InputControl c = Bound(action, static_cast<Slot>(s)); !c.none()) controls.push_back(c);
    // An action with all its places empty still gets an entry, with no controls. Forward (1) and
    // Back (-1) are separate entries that feed the two halves of "Vertical".
    table.bindings.push_back({action.input, action.axisValue, std::move(controls)});
  }
  table.mouseDragX = "Mouse X";
  table.mouseDragY = "Mouse Y";
  table.mouseDragPerPixel = kCameraPerPixel;
  return table;
}

void ApplyBindings(Input& input) { input.SetBindings(BuildInputBindings()); }

std::string ControlNames(const Action& action, bool gamepad) {
  std::string names;
  for (int s = 0; s < kSlots; ++s) {
    Slot slot = static_cast<Slot>(s);
    if ((slot == Slot::Pad) != gamepad) continue;
    InputControl c = Bound(action, slot);
    if (c.none()) continue;
    // FillControlNames cuts at this same separator, so the two must change together.
    if (!names.empty()) names += " / ";
    names += c.Name();
  }
  return names.empty() ? "-" : names;
}

namespace {

// Walks the "{Name}" marks of a text: calls mark(name) for each and text(run)
// for what lies between; a brace without its partner is plain text.
template <class Mark, class Plain>
void Marks(std::string_view text, Mark&& mark, Plain&& plain) {
  size_t at = 0;
  while (at < text.size()) {
    size_t open = text.find('{', at);
    // Without an opening brace, close becomes npos as well, so the one test below covers either
    // brace missing.
    size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    plain(text.substr(at, open - at));
    // Passes the name without braces, then the mark with them. In "Use {Forward}!" open is 4 and
    // close 12, giving "Forward" and "{Forward}"; the walk goes on at 13.
    mark(text.substr(open + 1, close - open - 1), text.substr(open, close - open + 1));
    at = close + 1;
  }
  // The tail after the last mark, or the whole text when there is none; it may be empty.
  plain(text.substr(std::min(at, text.size())));
}

// "Forward" or "Forward/1" (its first control only).
const Action* MarkedAction(std::string_view mark, bool& firstOnly) {
  firstOnly = mark.ends_with("/1");
  // Only "/1" is cut off; "Forward/2" is looked up whole and matches no action.
  if (firstOnly) mark.remove_suffix(2);
  return FindAction(mark);
}

}  // namespace

std::string FillControlNames(std::string_view text, bool gamepad) {
  std::string out;
  Marks(
      text,
      [&](std::string_view mark, std::string_view asWritten) {
        bool firstOnly = false;
        const Action* action = MarkedAction(mark, firstOnly);
        if (!action) {
          out.append(asWritten);
          return;
        }
        std::string names = ControlNames(*action, gamepad);
        // "W / Up" is cut at index 1 to "W". With a single name find returns npos, and substr
        // keeps it whole.
        if (firstOnly) names = names.substr(0, names.find(" / "));
        out += names;
      },
      [&](std::string_view plain) { out.append(plain); });
  return out;
}

std::string UnknownControlMark(std::string_view text) {
  std::string unknown;
  Marks(
      text,
      [&](std::string_view mark, std::string_view) {
        bool firstOnly = false;
        // The walk runs on to the end of the text, so the empty test is what keeps the first
        // unknown mark from being overwritten by a later one.
        if (unknown.empty() && !MarkedAction(mark, firstOnly)) unknown = std::string(mark);
      },
      [](std::string_view) {});
  return unknown;
}

}  // namespace rb::controls
