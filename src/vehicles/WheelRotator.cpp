/*
 * Turns the wheel on each Update in which its car rolls; a time scale of 0.5 gives 7.5 degrees.
 */
#include "vehicles/WheelRotator.h"

#include "enemies/CarShooter.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void WheelRotator::Update() {
  CarShooter* car = Car.get();
  if (car && car->WheelsRolling) transform().Rotate(Vec3(Time::timeScale() * 5.0f * 3.0f, 0.0f, 0.0f));
}

}  // namespace rb
