#pragma once
// A wheel of a shooting enemy car: while the car's WheelsRolling is on, it turns
// 15 degrees about its local X axis every frame at normal time scale (a fixed
// step per frame, scaled by the time scale so a paused game stands still).

#include "platform/core/Component.h"

namespace rb {

class CarShooter;

class WheelRotator : public Component {
 public:
  Ref<CarShooter> Car;  // the car the wheel belongs to

  void Update() override;
};

}  // namespace rb
