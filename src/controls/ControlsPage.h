#pragma once
// The controls page of the settings: every action with its key, second key
// and pad control, each a button. Choosing one waits for the next key (or
// mouse button other than the left, which works the page) or pad control and
// stores it as the player's choice; Escape or the back button stops waiting,
// Backspace empties the place. While it waits, the keys feed no names (see
// Input::SetCapturing), so the key being bound does nothing else. Reset puts
// every default back. Changes apply at once to the whole game.

#include <string>
#include <vector>

#include "controls/GameControls.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class Button;
class Text;

class ControlsPage : public Component {
 public:
  struct Cell {
    const controls::Action* action = nullptr;
    controls::Slot slot = controls::Slot::Key;
    Ref<Text> caption;  // the control's name, or what to press while waiting
  };
  std::vector<Cell> Cells;
  Ref<Text> Prompt;          // the line that says what to do, or that a choice failed
  float WaitSeconds = 8.0f;  // real seconds before waiting gives up

  // Starts waiting for the control of Cells[index] (a cell's button calls it).
  void Choose(int index);
  void ResetToDefaults();

  // -1 when not waiting.
  int waiting() const { return waiting_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Take(const InputControl& control);
  void StopWaiting(const std::string& prompt);
  void Refresh();

  int waiting_ = -1;
  long chosenAtLatch_ = 0;
  float waited_ = 0.0f;
};

}  // namespace rb
