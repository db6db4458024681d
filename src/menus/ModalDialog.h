#pragma once
// A dialog that owns the screen while it is open (the settings panel, the exit
// question): the controls behind it stop taking clicks of any kind, so a
// gamepad's focus, a script or the back key cannot reach through it. They get
// their state back when the dialog closes, and the focus goes back to the
// control that had it (the button that opened the dialog).

#include <vector>

#include "platform/core/Component.h"

namespace rb {

class Selectable;

class ModalDialog : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<Selectable>> blocked_;
  Ref<Selectable> focusBefore_;
};

}  // namespace rb
