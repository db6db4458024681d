#pragma once
// Lets a named virtual button (a key or a pad button, through the bindings)
// click the selectable on this object, exactly as a tap would: only while it
// could be tapped, that is while it is interactable and nothing else lies on
// top of it (a dimmed pause screen over the controls takes the press away).

#include <string>

#include "platform/core/Component.h"

namespace rb {

class ButtonShortcut : public Component {
 public:
  std::string buttonName;

  void Update() override;
};

}  // namespace rb
