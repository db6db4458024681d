#pragma once
// A main rotor: 625 degrees per second about its local Y axis, in game time.

#include "platform/core/Component.h"

namespace rb {

class MainRotatorRotate : public Component {
 public:
  void Update() override;
};

}  // namespace rb
