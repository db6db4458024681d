/*
 * Drives gear and ramp separately, so a missing animator or ramp animation leaves the other
 * working. The two pose coroutines combine them and hand over to each other when DemoStart is set.
 */
#include "vehicles/CargoPlaneController.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace rb {

void CargoPlaneController::Start() {
  if (DemoStart) StartCoroutine(LandingMode());
}

void CargoPlaneController::GearUp() {
  Animator* animator = LocalAnimator.get();
  if (!animator) return;
  animator->SetBool("GearUp", true);
  // Both flags are written on each call, so afterwards exactly one of the pair is set.
  animator->SetBool("GearDown", false);
}

void CargoPlaneController::GearDown() {
  Animator* animator = LocalAnimator.get();
  if (!animator) return;
  animator->SetBool("GearDown", true);
  animator->SetBool("GearUp", false);
}

void CargoPlaneController::OpenDoors() {
  Animation* ramp = RampDoors.get();
  if (!ramp) return;
  AnimationState* state = ramp->GetState(kRampClip);
  if (!state) return;
  state->speed = 1.0f;
  state->time = 0.0f;
  ramp->Play(kRampClip);
}

void CargoPlaneController::CloseDoors() {
  Animation* ramp = RampDoors.get();
  if (!ramp) return;
  // Speed and time belong to this clip state, so they are set before Play; without the clip the
  // ramp stays as it is.
  AnimationState* state = ramp->GetState(kRampClip);
  if (!state) return;
  state->speed = -1.0f;
  state->time = state->length();
  ramp->Play(kRampClip);
}

Routine CargoPlaneController::LandingMode() {
  OpenDoors();
  GearDown();
  co_await Wait(kPoseHold);
  StartCoroutine(TakeOffMode());
}

Routine CargoPlaneController::TakeOffMode() {
  GearUp();
  CloseDoors();
  co_await Wait(kPoseHold);
  // Each pose starts the other and then ends, so the cycle needs no loop and nothing here stops
  // it.
  StartCoroutine(LandingMode());
}

}  // namespace rb
