#pragma once
// Owns a walking robot's animator and lets its idle pose drift: the "Idle" blend
// value creeps by 0.01 per frame toward a randomly drawn pose, rests there for
// 8 seconds, then a new pose is drawn.

#include <string_view>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/Component.h"

namespace rb {

class Animator;

class EnemyRobotMover : public Component, public AnimationEventReceiver {
 public:
  static constexpr float kBlendStep = 0.01f;
  static constexpr float kRestSeconds = 8.0f;

  Ref<Animator> animator;
  int maxIdleAnim = 3;
  int targetPose = 0;  // the pose the blend heads for

  void Awake() override;
  void Start() override;
  void OnAnimationEvent(std::string_view function) override;

  // Animation event: the robot's navigation agent goes off.
  void DisableThings();
  Routine IdleRandomAnimation();
};

}  // namespace rb
