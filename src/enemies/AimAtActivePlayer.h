#pragma once
#include "platform/core/Component.h"

namespace rb {

// Keeps the look-at component on its object on the mission's player (the
// vehicle the player is in): a template cannot name the scene's player itself.
class AimAtActivePlayer : public Component {
 public:
  void Update() override;
};

}  // namespace rb
