#pragma once
#include "platform/core/Component.h"

namespace rb {

// Points the look-at component on its object at the mission's player: a
// template cannot name the scene's player itself.
class AimAtActivePlayer : public Component {
 public:
  void Start() override;
};

}  // namespace rb
