/*
 * Shows the first child object TimerCountDown after this component is enabled, and hides it when
 * the component is disabled.
 */
#include "vehicles/TurnOnWindPartices.h"

namespace rb {

namespace {

// Without a child there is no effect to switch, and both callers do nothing.
GameObject* Effect(Transform& t) { return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr; }

}  // namespace

void TurnOnWindPartices::OnEnable() { Invoke(&TurnOnWindPartices::ActivateParticles, TimerCountDown); }

void TurnOnWindPartices::OnDisable() { DeactivateParticles(); }

void TurnOnWindPartices::ActivateParticles() {
  if (GameObject* effect = Effect(transform())) effect->SetActive(true);
}

void TurnOnWindPartices::DeactivateParticles() {
  if (GameObject* effect = Effect(transform())) effect->SetActive(false);
}

}  // namespace rb
