/*
 * Poses the landing gear through two animator flags and the rear ramp through one clip played in
 * either direction. With DemoStart set, LandingMode and TakeOffMode start each other in turn,
 * holding each pose for kPoseHold.
 */
#include "vehicles/C17Controller.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace rb {

void C17Controller::Start() {
  if (DemoStart) StartCoroutine(LandingMode());
}

void C17Controller::GearUp() {
  Animator* animator = LocalAnimator.get();
  if (!animator) return;
  animator->SetBool("GearUp", true);
  animator->SetBool("GearDown", false);
}

void C17Controller::GearDown() {
  Animator* animator = LocalAnimator.get();
  if (!animator) return;
  animator->SetBool("GearDown", true);
  animator->SetBool("GearUp", false);
}

void C17Controller::OpenDoors() {
  Animation* ramp = RampDoors.get();
  if (!ramp) return;
  AnimationState* state = ramp->GetState(kRampClip);
  if (!state) return;
  // Set on every opening, because CloseDoors leaves the shared clip state running backward.
  state->speed = 1.0f;
  state->time = 0.0f;
  ramp->Play(kRampClip);
}

void C17Controller::CloseDoors() {
  Animation* ramp = RampDoors.get();
  if (!ramp) return;
  AnimationState* state = ramp->GetState(kRampClip);
  if (!state) return;
  state->speed = -1.0f;
  // Backward play has to begin at the end; from time 0 there would be nothing left to play.
  state->time = state->length();
  ramp->Play(kRampClip);
}

Routine C17Controller::LandingMode() {
  OpenDoors();
  GearDown();
  co_await Wait(kPoseHold);
  StartCoroutine(TakeOffMode());
}

Routine C17Controller::TakeOffMode() {
  GearUp();
  CloseDoors();
  co_await Wait(kPoseHold);
  StartCoroutine(LandingMode());
}

}  // namespace rb
