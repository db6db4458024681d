#include "controls/ControlsPage.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace rb {

namespace {

constexpr const char* kIdle = "Choose a control, then press the key or pad button for it.";
constexpr const char* kNotSaved = "That could not be saved on this device; nothing changed.";

Input& TheInput() { return Engine::Current().input(); }

// Whether the press fits the place: keys and mouse buttons (not the left,
// which works the page) in the keyboard's places, pad controls in the pad's.
bool Fits(const InputControl& c, controls::Slot slot) {
  if (slot == controls::Slot::Pad) return c.onGamepad();
  if (c.device == InputDevice::Mouse) return c.code != static_cast<int>(MouseButton::Left);
  return c.device == InputDevice::Key;
}

}  // namespace

void ControlsPage::OnEnable() {
  Refresh();
  if (Text* p = Prompt.get()) p->SetText(kIdle);
}

void ControlsPage::OnDisable() {
  // A page closed while it waited stops waiting: the keys come back.
  if (waiting_ >= 0) TheInput().SetCapturing(false);
  waiting_ = -1;
}

void ControlsPage::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(Cells.size())) return;
  waiting_ = index;
  // The press that chose the cell (Return, a pad's A) is not the answer. The
  // interface presses buttons right after the input latches the frame, before
  // the engine counts it, so the latch is what tells the frames apart.
  chosenAtLatch_ = TheInput().latchedFrames();
  waited_ = 0.0f;
  TheInput().SetCapturing(true);
  const Cell& cell = Cells[static_cast<size_t>(index)];
  bool pad = cell.slot == controls::Slot::Pad;
  if (Text* c = cell.caption.get()) c->SetText("press...");
  if (Text* p = Prompt.get())
    p->SetText(std::string(pad ? "Press a pad button or push a stick for " : "Press a key for ") + cell.action->label +
               ". Escape stops, Backspace empties it.");
}

void ControlsPage::ResetToDefaults() {
  StopWaiting(controls::ResetToDefaults() ? "Every control is back to its default." : kNotSaved);
  controls::ApplyBindings(TheInput());
  Refresh();
}

void ControlsPage::Update() {
  if (waiting_ < 0) return;
  waited_ += Time::unscaledDeltaTime();
  if (waited_ > WaitSeconds) {
    StopWaiting(kIdle);
    return;
  }
  if (TheInput().latchedFrames() <= chosenAtLatch_) return;
  for (const InputControl& c : TheInput().pressedControls()) {
    if (c == InputControl::Key(keys::kEscape)) {
      StopWaiting(kIdle);
      return;
    }
    if (c == InputControl::Key(keys::kBackspace) || c == InputControl::Key(keys::kDelete)) {
      Take(InputControl{});
      return;
    }
    if (Fits(c, Cells[static_cast<size_t>(waiting_)].slot)) {
      Take(c);
      return;
    }
  }
}

void ControlsPage::Take(const InputControl& control) {
  const Cell& cell = Cells[static_cast<size_t>(waiting_)];
  bool saved = controls::Bind(*cell.action, cell.slot, control);
  std::string done = control.none() ? std::string(cell.action->label) + ": nothing"
                                    : std::string(cell.action->label) + ": " + control.Name();
  StopWaiting(saved ? done : kNotSaved);
  controls::ApplyBindings(TheInput());
}

void ControlsPage::StopWaiting(const std::string& prompt) {
  if (waiting_ >= 0) TheInput().SetCapturing(false);
  waiting_ = -1;
  Refresh();
  if (Text* p = Prompt.get()) p->SetText(prompt);
}

void ControlsPage::Refresh() {
  for (size_t i = 0; i < Cells.size(); ++i) {
    if (static_cast<int>(i) == waiting_) continue;
    const Cell& cell = Cells[i];
    InputControl c = controls::Bound(*cell.action, cell.slot);
    if (Text* t = cell.caption.get()) t->SetText(c.none() ? "-" : c.Name());
  }
}

}  // namespace rb
