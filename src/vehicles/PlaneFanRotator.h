#pragma once
// Spins a propeller about its own Z axis at 5 x the fan speed of its
// PlaneEngineFanForce, in degrees per second of scaled time: 1250 at full
// throttle, still while the throttle is closed.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class PlaneEngineFanForce;

class PlaneFanRotator : public Component {
 public:
  static constexpr float kDegreesPerFanUnit = 5.0f;

  Ref<PlaneEngineFanForce> FanForce;

  void Update() override;
};

}  // namespace rb
