#pragma once
// One physical control a binding can name: a keyboard key, a mouse button, a
// gamepad button or trigger, or one half of a gamepad stick. Keys carry their
// USB HID usage number (the keyboard's own code for the key's place, which is
// also what SDL calls the scancode), so a binding follows the key's position
// whatever the keyboard layout. Each control packs into one integer for the
// preference store; 0 is "no control".

#include <string>

namespace rb {

enum class InputDevice { None = 0, Key, Mouse, Pad, PadStick };

// Gamepad buttons, in the layout of the common twin-stick pad (A at the
// bottom of the face buttons). The triggers count as buttons pulled past half.
enum class PadButton {
  A = 0,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStickPress,
  RightStickPress,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftTrigger,
  RightTrigger,
  Count
};

// Half of a stick's travel: which stick, which axis and which way.
enum class PadStickHalf { LeftUp = 0, LeftDown, LeftLeft, LeftRight, RightUp, RightDown, RightLeft, RightRight, Count };

enum class MouseButton { Left = 1, Middle, Right, Back, Forward };

struct InputControl {
  InputDevice device = InputDevice::None;
  int code = 0;  // HID usage, MouseButton, PadButton or PadStickHalf

  static InputControl Key(int hidUsage) { return {InputDevice::Key, hidUsage}; }
  static InputControl Mouse(MouseButton b) { return {InputDevice::Mouse, static_cast<int>(b)}; }
  static InputControl Pad(PadButton b) { return {InputDevice::Pad, static_cast<int>(b)}; }
  static InputControl Stick(PadStickHalf h) { return {InputDevice::PadStick, static_cast<int>(h)}; }

  bool none() const { return device == InputDevice::None; }
  // Keyboard and mouse belong to the keyboard's column of a controls page,
  // pad buttons and sticks to the gamepad's.
  bool onGamepad() const { return device == InputDevice::Pad || device == InputDevice::PadStick; }
  bool operator==(const InputControl&) const = default;

  // The stored form: 0 for none, otherwise a number that Unpack reads back.
  int Pack() const;
  // The control a stored number names; none for 0 and for numbers that name
  // no control (a damaged or foreign value).
  static InputControl Unpack(int packed);
  // What a player reads on a key cap or a pad: "W", "Space", "Left Shift",
  // "Right mouse", "RT", "Left stick up".
  std::string Name() const;
};

// HID usage numbers of the keys the game's defaults and tests name.
namespace keys {
inline constexpr int kA = 4;                             // A..Z follow in order
constexpr int Letter(char c) { return kA + (c - 'A'); }  // 'A'..'Z'
inline constexpr int k1 = 30;                            // 1..9 then 0
inline constexpr int kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
inline constexpr int kF1 = 58;  // F1..F12 follow in order
inline constexpr int kPageUp = 75, kDelete = 76, kPageDown = 78;
inline constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
inline constexpr int kKeypadEnter = 88;
inline constexpr int kLeftControl = 224, kLeftShift = 225, kLeftAlt = 226;
inline constexpr int kRightControl = 228, kRightShift = 229, kRightAlt = 230;
}  // namespace keys

}  // namespace rb
