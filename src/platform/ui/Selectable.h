#pragma once
// Base of the widgets a pointer, a gamepad or a script can click: buttons and
// toggles. Scripts and the autopilot find them by their object's name.

#include "platform/core/Component.h"

namespace rb {

class Selectable : public Component {
 public:
  bool interactable = true;
  // Whether a click would do anything now: interactable, active and enabled.
  virtual bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Performs a click as if the player had tapped the widget.
  virtual void Click() = 0;
};

}  // namespace rb
