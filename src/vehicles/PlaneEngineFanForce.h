#pragma once
// Holds the propeller speed of a plane. The throttle writes it (250 per unit
// of throttle); every PlaneFanRotator bound to it turns its propeller at
// 5 x FanRotateSpeed degrees per second.

#include "platform/core/Component.h"

namespace rb {

class PlaneEngineFanForce : public Component {
 public:
  float FanRotateSpeed = 0.0f;
};

}  // namespace rb
