#pragma once
// The back key (the "Cancel" button: Escape, a gamepad's B, a phone's back
// key) on the front-end screens: each press clicks the first of the listed
// buttons that can be clicked now, so it closes an open dialog before it
// leaves the screen. Nothing happens while the screen's loading dialog is up.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace rb {

class Button;

class CancelButtons : public Component {
 public:
  std::vector<Ref<Button>> Buttons;  // in order of preference
  Ref<GameObject> LoadingDialog;
  std::string CancelInput = "Cancel";

  void Update() override;
};

}  // namespace rb
