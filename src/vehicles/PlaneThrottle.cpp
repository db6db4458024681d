/*
 * Moves the throttle lever while the axis is held: at the default Rate a full push takes 1 / 0.6,
 * about 1.7 s, from closed to full.
 */
#include "vehicles/PlaneThrottle.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"

namespace rb {

void PlaneThrottle::Update() {
  Slider* lever = Lever.get();
  float push = Engine::Current().input().GetAxis("Lift");
  if (!lever || push == 0.0f) return;
  lever->SetValue(Clamp01(lever->value() + push * Rate * Time::deltaTime()));
}

}  // namespace rb
