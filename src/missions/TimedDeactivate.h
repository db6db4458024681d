#pragma once
// Closes its object by itself: each activation schedules a deactivation after
// DeactivateDelay seconds of scaled time (message windows, effects).

#include "platform/core/Component.h"

namespace rb {

class TimedDeactivate : public Component {
 public:
  float DeactivateDelay = 1.0f;

  void OnEnable() override;
  void Deactivate();
};

}  // namespace rb
