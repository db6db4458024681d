#pragma once
// A pick-up that turns on the spot: 50 degrees per second about its local Y
// axis, in game time.

#include "platform/core/Component.h"

namespace rb {

class RotatePickUp : public Component {
 public:
  void Update() override;
};

}  // namespace rb
