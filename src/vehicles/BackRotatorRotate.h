#pragma once
// A tail rotor: 625 degrees per second about its local X axis, in game time.

#include "platform/core/Component.h"

namespace rb {

class BackRotatorRotate : public Component {
 public:
  void Update() override;
};

}  // namespace rb
