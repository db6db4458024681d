/*
 * Links an animator's "intensity" value to the screen effect, and builds the controller whose
 * clips play that value. The name in the curves and the name read in LateUpdate must stay the
 * same.
 */
#include "cameras/CamEffectDriver.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/CameraScreenEffect.h"

namespace rb {

void CamEffectDriver::LateUpdate() {
  Animator* animator = GetComponent<Animator>();
  CameraScreenEffect* effect = GetComponent<CameraScreenEffect>();
  // With the animator off, the effect keeps its last intensity and other code may set it.
  if (!animator || !effect || !animator->isActiveAndEnabled()) return;
  effect->intensity = animator->AnimatedValue("intensity");
}

AnimatorControllerPtr MakeCamEffectController() {
  auto open = std::make_shared<AnimationClip>("OpenView", 1.5f, WrapMode::ClampForever);
  open->SetValueCurve("intensity", AnimationCurve({{0.0f, 1.0f}, {1.5f, 0.0f}}, AnimationCurve::Interpolation::Smooth));
  auto close = std::make_shared<AnimationClip>("CloseView", 1.5f, WrapMode::ClampForever);
  // Closing stops at 0.8, not at the 1 from which opening starts, so the picture is never fully
  // covered at the end.
  close->SetValueCurve("intensity",
                       AnimationCurve({{0.0f, 0.0f}, {1.5f, 0.8f}}, AnimationCurve::Interpolation::Smooth));

  auto controller = std::make_shared<AnimatorController>();
  controller->name = "CamEffect";
  controller->AddParameter("StartEffect", AnimatorParameterType::Trigger);
  controller->AddParameter("EndEffect", AnimatorParameterType::Trigger);
  // Idle has no clip, and no transition names it as a target.
  controller->AddState("Idle");
  controller->AddState("Start", open);
  controller->AddState("End", close);
  controller->defaultState = "Idle";
  controller->AddTransition("", "Start", {{AnimatorCondition::Mode::If, "StartEffect"}});
  controller->AddTransition("", "End", {{AnimatorCondition::Mode::If, "EndEffect"}});
  return controller;
}

}  // namespace rb
