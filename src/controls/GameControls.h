#pragma once
// The player's controls: every action of the game with the virtual button or
// axis it feeds, its default keys and pad control, and the player's own
// choices kept in the preference store. The bindings table built from them is
// what the keyboard, mouse and gamepads feed (Input::SetBindings).
//
// Each action has three places: a key, a second key and a pad control. A
// choice is stored under "BindKey" / "BindAltKey" / "BindPad" followed by the
// action's id ("BindKeyRocket"), as the control's packed number; -1 means
// "nothing", and a key never written means the default.
//
// Actions of different vehicles may share a control (F fires the bus's rocket
// and the plane's missile); within one vehicle a control does one thing, so
// binding it to an action takes it off any other action that shares a vehicle.

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBindings.h"

namespace rb {
class Input;
}

namespace rb::controls {

// The main menu's control schemes ("TruckController"), on any platform:
//   OnScreen (1, "JOYSTICK"): the on-screen stick and buttons stay shown, for
//     touch screens and mouse play; they never fade.
//   KeysAndPad (2, "BUTTONS", and no choice stored): the on-screen controls
//     fade out during key or pad play.
//   Wheel (3, "WHEEL"): a wheel and pedals, or a pad held like one: the
//     triggers are the pedals (RT forward, LT back); the guns move to X and B.
enum class Scheme { OnScreen = 1, KeysAndPad = 2, Wheel = 3 };
Scheme CurrentScheme();

// Which vehicles an action works in (bits).
enum Vehicles : unsigned { kBus = 1, kTruck = 2, kPlane = 4, kEveryVehicle = kBus | kTruck | kPlane };

enum class Slot { Key = 0, AltKey, Pad, Count };
inline constexpr int kSlots = static_cast<int>(Slot::Count);

struct Action {
  const char* id;     // part of the preference keys: never change a shipped one
  const char* label;  // what the controls page and the help show
  unsigned vehicles;
  const char* input;  // the virtual button or axis it feeds
  float axisValue;    // 0: a button; otherwise its half of the axis
  InputControl defaults[kSlots];
};

// Every action, in the order the controls page lists them.
const std::vector<Action>& Actions();
const Action* FindAction(std::string_view id);

// Preference key of one place of an action: "BindKeyRocket".
std::string PrefKey(const Action& action, Slot slot);
// The default of a place under the current scheme.
InputControl Default(const Action& action, Slot slot);
// The control in a place: the player's choice, or the default.
InputControl Bound(const Action& action, Slot slot);
// Stores a choice (none clears the place) and takes the control off every
// other place that would make it do two things in one vehicle, all in one
// transaction. False when the store refused it (nothing changed).
bool Bind(const Action& action, Slot slot, InputControl control);
// Forgets every stored choice in one transaction: the defaults hold again.
// False when the store refused it.
bool ResetToDefaults();

// The table for Input: the UI's own buttons, then every action's places,
// and the mouse drag turning the camera.
InputBindings BuildInputBindings();
void ApplyBindings(Input& input);

// What to press for an action, for texts: its keys ("W / Up") or, when
// gamepad is set, its pad control; "-" when it has none.
std::string ControlNames(const Action& action, bool gamepad);
// Replaces every "{ActionId}" in a text with ControlNames of that action, and
// "{ActionId/1}" with its first control only ("{Forward/1}{Left/1}..." reads
// "WASD"); anything else in braces is left as it stands.
std::string FillControlNames(std::string_view text, bool gamepad);
// The first "{...}" of a text that names no action, or "" (level files are
// checked with it, so a misspelt mark is an error, not a word on screen).
std::string UnknownControlMark(std::string_view text);

}  // namespace rb::controls
