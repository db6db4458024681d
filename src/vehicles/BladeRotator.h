#pragma once
// Spins a blade about its local Y axis at Speed x Step degrees per second of
// game time (a paused game holds it).

#include "platform/core/Component.h"

namespace rb {

class BladeRotator : public Component {
 public:
  float Speed = 25.0f;
  float Step = 25.0f;

  void Update() override;
};

}  // namespace rb
