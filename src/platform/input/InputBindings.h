#pragma once
// Which physical controls feed which named virtual buttons and axes. The game
// builds the table (its own names, its defaults, the player's choices) and
// hands it to Input; the device bridges (keyboard and mouse, gamepads) read
// it every frame and write what it names. The platform names only what its
// own UI reads, in UiBindings().
//
//   InputBindings table = InputBindings::WithUiDefaults();
//   table.Button("Jump", {InputControl::Key(keys::kSpace), InputControl::Pad(PadButton::A)});
//   table.Axis("Vertical", +1.0f, {InputControl::Key(keys::Letter('W'))});
//   table.Axis("Vertical", -1.0f, {InputControl::Key(keys::Letter('S'))});
//   input.SetBindings(std::move(table));

#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputControl.h"

namespace rb {

class Input;
enum class InputSource;

struct InputBinding {
  std::string name;  // the virtual button, or the axis this binding feeds
  // 0: a button, held while any control is at least half way down. Otherwise
  // one half of an axis: it adds axisValue times the strongest control's
  // level (0 to 1) to the axis; halves of one axis add up, limited to the
  // largest axisValue among them (W and S together read 0).
  float axisValue = 0.0f;
  std::vector<InputControl> controls;
};

struct InputBindings {
  std::vector<InputBinding> bindings;
  // Mouse motion while a mouse button is held (a drag), per pixel of motion,
  // into these axes (up positive). Empty: the drag feeds no axis.
  std::string mouseDragX, mouseDragY;
  float mouseDragPerPixel = 0.1f;

  void Button(std::string name, std::vector<InputControl> controls);
  void Axis(std::string name, float axisValue, std::vector<InputControl> controls);

  // The event system's own buttons: "NavigateUp"/"Down"/"Left"/"Right" on the
  // arrows and the D-pad, "Submit" on Return, Keypad Enter and the pad's A,
  // "Cancel" (back) on Escape and the pad's B.
  static std::vector<InputBinding> UiBindings();
  static InputBindings WithUiDefaults();
};

// How far a control is down this frame: 0 released, 1 fully; a trigger or
// a stick half anything between.
using ControlLevel = std::function<float(const InputControl&)>;

// Writes every button and axis of the table into one input source from the
// levels of the controls of one kind of device (the gamepad's, or the
// keyboard's and mouse's); controls of the other kind are left out.
void WriteBindings(const InputBindings& table, Input& input, InputSource source, bool gamepad,
                   const ControlLevel& level);

}  // namespace rb
