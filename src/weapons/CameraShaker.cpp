/*
 * Registers with CameraEffects on Start, takes shakes from it and lets Update fade them.
 */
#include "weapons/CameraShaker.h"

#include <cmath>

#include "platform/core/Time.h"
#include "weapons/CameraEffects.h"

namespace rb {

void CameraShaker::Shake(const Vec3& force, const Vec3& position) {
  PositionShaker = position;
  forcePower = -force;
}

void CameraShaker::Start() { CameraEffects::Shaker = this; }

void CameraShaker::Update() {
  // At 0.02 s a frame the factor is 0.1: a strength of 5 drops to 4.5.
  forcePower = Lerp(forcePower, Vec3(0.0f), Time::deltaTime() * 5.0f);
  ShakeMagnitude = forcePower * std::cos(static_cast<float>(Time::timeAsDouble()) * 80.0f);
}

void CameraShaker::OnDestroy() {
  // Another shaker may have registered since, and its entry must stay.
  if (CameraEffects::Shaker.SameAs(this)) CameraEffects::Shaker = nullptr;
}

}  // namespace rb
