/*
 * Builds the table of named buttons and axes and turns it into input state whenever WriteBindings
 * is called. Button and Axis append entries, and one name may have several; WriteBindings first
 * merges the entries that share a name and only then writes to Input. One call covers one kind of
 * device, so keyboard and gamepad need separate calls.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/input/Input.h"

namespace rb {

void InputBindings::Button(std::string name, std::vector<InputControl> controls) {
  bindings.push_back({std::move(name), 0.0f, std::move(controls)});
}

void InputBindings::Axis(std::string name, float axisValue, std::vector<InputControl> controls) {
  bindings.push_back({std::move(name), axisValue, std::move(controls)});
}

std::vector<InputBinding> InputBindings::UiBindings() {
  using C = InputControl;
  return {
      {"NavigateUp", 0.0f, {C::Key(keys::kUp), C::Pad(PadButton::DpadUp)}},
      {"NavigateDown", 0.0f, {C::Key(keys::kDown), C::Pad(PadButton::DpadDown)}},
      {"NavigateLeft", 0.0f, {C::Key(keys::kLeft), C::Pad(PadButton::DpadLeft)}},
      {"NavigateRight", 0.0f, {C::Key(keys::kRight), C::Pad(PadButton::DpadRight)}},
      {"Submit", 0.0f, {C::Key(keys::kReturn), C::Key(keys::kKeypadEnter), C::Pad(PadButton::A)}},
      {"Cancel", 0.0f, {C::Key(keys::kEscape), C::Pad(PadButton::B)}},
  };
}

InputBindings InputBindings::WithUiDefaults() {
  InputBindings table;
  table.bindings = UiBindings();
  return table;
}

void WriteBindings(const InputBindings& table, Input& input, InputSource source, bool gamepad,
                   const ControlLevel& level) {
  struct AxisSum {
    float value = 0.0f;
    float limit = 0.0f;
  };
  // The keys are views into the table's own names, so the maps must not outlive this call.
  std::map<std::string_view, bool> buttons;
  std::map<std::string_view, AxisSum> axes;
  for (const InputBinding& b : table.bindings) {
    float strongest = 0.0f;
    for (const InputControl& c : b.controls)
      if (!c.none() && c.onGamepad() == gamepad) strongest = std::max(strongest, level(c));
    if (b.axisValue == 0.0f) {
      bool& held = buttons[b.name];
      held = held || strongest >= 0.5f;
    } else {
      AxisSum& sum = axes[b.name];
      sum.value += b.axisValue * strongest;
      sum.limit = std::max(sum.limit, std::abs(b.axisValue));
    }
  }
  // Names at rest are written too, so a released button reaches Input as false and an idle axis as
  // 0.
  for (auto& [name, held] : buttons) input.SetButton(source, name, held);
  // Two +1 entries held together sum to 2 and are cut to 1.
  for (auto& [name, sum] : axes) input.SetAxis(source, name, Clamp(sum.value, -sum.limit, sum.limit));
}

}  // namespace rb
