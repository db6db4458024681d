/*
 * Schedules ActivateParticles through Invoke on enable and runs DeactivateParticles directly on
 * disable; both look the first child up afresh, so an object without children is left alone.
 */
#include "vehicles/TurnOnWindParticles.h"

namespace rb {

namespace {

GameObject* Effect(Transform& t) { return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr; }

}  // namespace

void TurnOnWindParticles::OnEnable() { Invoke(&TurnOnWindParticles::ActivateParticles, TimerCountDown); }

void TurnOnWindParticles::OnDisable() { DeactivateParticles(); }

void TurnOnWindParticles::ActivateParticles() {
  if (GameObject* effect = Effect(transform())) effect->SetActive(true);
}

void TurnOnWindParticles::DeactivateParticles() {
  if (GameObject* effect = Effect(transform())) effect->SetActive(false);
}

}  // namespace rb
