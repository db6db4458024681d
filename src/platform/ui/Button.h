#pragma once
// A push button: a tap that lifts over the button calls onClick's handlers,
// as does Click() from code, a script or the gamepad's Submit. A button that
// is not interactable, disabled or inactive ignores all of these.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rb {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void Click() override;
};

}  // namespace rb
