#pragma once
// Shows a wind effect (the object's first child) TimerCountDown seconds after
// the object is activated, and hides it as soon as the object goes inactive.
// The pending show is not cancelled: an object switched off and on again
// within the delay shows its effect at the first schedule.

#include "platform/core/Component.h"

namespace rb {

class TurnOnWindParticles : public Component {
 public:
  float TimerCountDown = 1.0f;  // seconds

  void OnEnable() override;
  void OnDisable() override;

  void ActivateParticles();
  void DeactivateParticles();
};

}  // namespace rb
