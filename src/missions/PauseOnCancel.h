#pragma once
// Pauses the mission on the virtual button "Cancel" (Escape, a gamepad's back
// button) while it is being played, and resumes it from the pause screen.

#include "platform/core/Component.h"

namespace rb {

class PauseOnCancel : public Component {
 public:
  void Update() override;
};

}  // namespace rb
