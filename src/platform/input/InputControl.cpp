/*
 * Turns a control into the integer that is stored, back again, and into the text a player reads.
 * Pack adds a base for the device to the code, and Unpack finds the device by testing which range
 * the number falls in, so both depend on the same bases and on the order of the enumerators. Name
 * looks codes up in tables whose order must match the enums.
 */
#include "platform/input/InputControl.h"

namespace rb {

namespace {

// Packed ranges: keys as their HID usage, the rest offset by device.
constexpr int kMouseBase = 1000, kPadBase = 2000, kStickBase = 3000;
// Starting at 4 keeps 0 free to mean no control.
constexpr int kFirstKey = 4, kLastKey = 231;

// Letters, digits and function keys are worked out from their offset: 26 gives 'A' + 22, which is
// W, and 60 gives F3. Zero has its own line because HID places it after nine. Codes without a
// case, such as 227, read as "Key 227".
std::string KeyName(int usage) {
  if (usage >= 4 && usage <= 29) return std::string(1, static_cast<char>('A' + usage - 4));
  if (usage >= 30 && usage <= 38) return std::string(1, static_cast<char>('1' + usage - 30));
  if (usage == 39) return "0";
  if (usage >= 58 && usage <= 69) return "F" + std::to_string(usage - 57);
  if (usage >= 89 && usage <= 97) return "Keypad " + std::to_string(usage - 88);
  switch (usage) {
    case 40: return "Return";
    case 41: return "Escape";
    case 42: return "Backspace";
    case 43: return "Tab";
    case 44: return "Space";
    case 45: return "-";
    case 46: return "=";
    case 47: return "[";
    case 48: return "]";
    case 49: return "\\";
    case 51: return ";";
    case 52: return "'";
    case 53: return "`";
    case 54: return ",";
    case 55: return ".";
    case 56: return "/";
    case 57: return "Caps Lock";
    case 73: return "Insert";
    case 74: return "Home";
    case 75: return "Page Up";
    case 76: return "Delete";
    case 77: return "End";
    case 78: return "Page Down";
    case 79: return "Right";
    case 80: return "Left";
    case 81: return "Down";
    case 82: return "Up";
    case 84: return "Keypad /";
    case 85: return "Keypad *";
    case 86: return "Keypad -";
    case 87: return "Keypad +";
    case 88: return "Keypad Enter";
    case 98: return "Keypad 0";
    case 99: return "Keypad .";
    case 224: return "Left Ctrl";
    case 225: return "Left Shift";
    case 226: return "Left Alt";
    case 228: return "Right Ctrl";
    case 229: return "Right Shift";
    case 230: return "Right Alt";
    default: return "Key " + std::to_string(usage);
  }
}

const char* const kPadNames[] = {"A",  "B",  "X",        "Y",          "Back",       "Guide",       "Start", "L3", "R3",
                                 "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right", "LT",    "RT"};
const char* const kStickNames[] = {"Left stick up",  "Left stick down",  "Left stick left",  "Left stick right",
                                   "Right stick up", "Right stick down", "Right stick left", "Right stick right"};
const char* const kMouseNames[] = {"Left mouse", "Middle mouse", "Right mouse", "Mouse back", "Mouse forward"};

// Stops the build when a button is added without a name; it checks the count only, not the order.
static_assert(sizeof(kPadNames) / sizeof(kPadNames[0]) == static_cast<size_t>(PadButton::Count));
static_assert(sizeof(kStickNames) / sizeof(kStickNames[0]) == static_cast<size_t>(PadStickHalf::Count));

}  // namespace

// The right trigger, code 16, packs to 2016. Changing a base or reordering an enum changes what
// already stored numbers mean.
int InputControl::Pack() const {
  switch (device) {
    case InputDevice::Key: return code;
    case InputDevice::Mouse: return kMouseBase + code;
    case InputDevice::Pad: return kPadBase + code;
    case InputDevice::PadStick: return kStickBase + code;
    case InputDevice::None: break;
  }
  return 0;
}

// The ranges do not overlap, so the order of the tests does not matter. 1003 becomes the right
// mouse button, while 1000 gives none because mouse codes start at 1.
InputControl InputControl::Unpack(int packed) {
  if (packed >= kFirstKey && packed <= kLastKey) return Key(packed);
  int mouse = packed - kMouseBase;
  if (mouse >= static_cast<int>(MouseButton::Left) && mouse <= static_cast<int>(MouseButton::Forward))
    return {InputDevice::Mouse, mouse};
  int pad = packed - kPadBase;
  if (pad >= 0 && pad < static_cast<int>(PadButton::Count)) return {InputDevice::Pad, pad};
  int stick = packed - kStickBase;
  if (stick >= 0 && stick < static_cast<int>(PadStickHalf::Count)) return {InputDevice::PadStick, stick};
  return {};
}

std::string InputControl::Name() const {
  switch (device) {
    case InputDevice::Key: return KeyName(code);
    case InputDevice::Mouse:
      if (code >= 1 && code <= 5) return kMouseNames[code - 1];
      break;
    case InputDevice::Pad:
      if (code >= 0 && code < static_cast<int>(PadButton::Count)) return kPadNames[code];
      break;
    case InputDevice::PadStick:
      if (code >= 0 && code < static_cast<int>(PadStickHalf::Count)) return kStickNames[code];
      break;
    case InputDevice::None: break;
  }
  // No control, or a code outside its table, has an empty name.
  return "";
}

}  // namespace rb
