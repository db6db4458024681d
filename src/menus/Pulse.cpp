/*
 * Sets the element's size each frame from the size kept at Awake, so the growth does not add up
 * over the frames.
 */
#include "menus/Pulse.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace rb {

void Pulse::Awake() { baseSize_ = GetComponent<RectTransform>()->sizeDelta; }

void Pulse::Update() {
  float phase = std::fmod(Time::unscaledTime(), period) / period;
  // Half of 1 - cos runs from 0 to 1 and back: with amount 0.04 the factor is 1 at phase 0 and
  // 1.04 at phase 0.5.
  float grow = 1.0f + amount * 0.5f * (1.0f - std::cos(phase * 2.0f * kPi));
  GetComponent<RectTransform>()->sizeDelta = baseSize_ * grow;
}

}  // namespace rb
