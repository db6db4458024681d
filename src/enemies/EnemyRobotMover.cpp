/*
 * Blends a robot's idle pose by a coroutine that walks the animator's value to a target, rests,
 * draws a new target and starts itself again.
 */
#include "enemies/EnemyRobotMover.h"

#include "enemies/EnemyRobotShooter.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"

namespace rb {

void EnemyRobotMover::Awake() { animator = GetComponent<Animator>(); }

void EnemyRobotMover::Start() { StartCoroutine(IdleRandomAnimation()); }

Routine EnemyRobotMover::IdleRandomAnimation() {
  // Rising toward pose n stops at or just above n; falling toward n stops just below n + 1.
  while (animator && static_cast<int>(animator->GetFloat("Idle")) != targetPose) {
    co_await NextFrame();
    // Checked again because the animator may have gone while the coroutine waited for the frame.
    if (!animator) co_return;
    float idle = animator->GetFloat("Idle");
    int pose = static_cast<int>(idle);
    // Truncation decides arrival: from 0 toward 2 it stops near 2.0, from 2.5 toward 0 just below
    // 1.0.
    if (targetPose > pose)
      animator->SetFloat("Idle", idle + kBlendStep);
    else if (targetPose < pose)
      animator->SetFloat("Idle", idle - kBlendStep);
  }
  co_await Wait(kRestSeconds);
  // The upper bound is excluded, so 3 gives poses 0 to 2; drawing the current pose just means
  // another rest.
  targetPose = Random::Range(0, maxIdleAnim);
  StartCoroutine(IdleRandomAnimation());
}

void EnemyRobotMover::OnAnimationEvent(std::string_view function) {
  if (function == "DisableThings") DisableThings();
}

void EnemyRobotMover::DisableThings() {
  if (auto* shooter = GetComponent<EnemyRobotShooter>(); shooter && shooter->agent) shooter->agent->SetEnabled(false);
}

}  // namespace rb
