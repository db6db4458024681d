#pragma once
// The controls help over the pause screen: what each action of the vehicle
// in use is on the keyboard and on a pad, read from the player's bindings
// each time it opens, as three columns of lines (action, keys, pad).

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class Text;

class ControlsHelp : public Component {
 public:
  Ref<Text> Actions, Keys, Pads;
  // The vehicles whose actions to list (controls::Vehicles bits); empty: all.
  std::function<unsigned()> VehiclesInUse;

  void OnEnable() override;
};

}  // namespace rb
