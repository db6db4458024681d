#pragma once
// Shows the missile camera exactly while its own object is active.

#include "platform/core/Component.h"

namespace rb {

class MissileCamTrigger : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
