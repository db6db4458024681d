/*
 * Turns the propeller by an angle scaled with the frame time, so its speed does not depend on the
 * frame rate.
 */
#include "vehicles/PlaneFanRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "vehicles/PlaneEngineFanForce.h"

namespace rb {

void PlaneFanRotator::Update() {
  PlaneEngineFanForce* fan = FanForce.get();
  if (!fan) return;
  transform().Rotate(Vec3(0.0f, 0.0f, fan->FanRotateSpeed * kDegreesPerFanUnit * Time::deltaTime()), Space::Self);
}

}  // namespace rb
