/*
 * Steers a ground robot at the player and switches it between walking and standing by trigger
 * events. Entering the zone disables the navigation agent and sets the idle animation; LeaveZone
 * undoes both, called from the exit event or from Update. While the player stays, CanFire gates
 * the volleys and NextFireReady sets it again after the delay.
 */
#include "enemies/GroundEnemyAI.h"

#include "enemies/EnemyChase.h"
#include "enemies/EnemyContext.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace rb {

void GroundEnemyAI::Start() {
  Navigator = GetComponent<NavMeshAgent>();
  // A template cannot point at a scene's player: a copy spawned without one
  // takes the mission's player.
  if (!TargetPlayer) TargetPlayer = enemy::ActivePlayer();
}

void GroundEnemyAI::Update() {
  // A true result is handled like an exit event, because an agent switched off in OnTriggerEnter
  // would otherwise stay off if no exit event followed.
  if (follower_.Follow(TargetPlayer)) LeaveZone();
  if (!Navigator || !Navigator->isOnNavMesh()) return;
  if (GameObject* target = enemy::ChaseTarget(TargetPlayer)) Navigator->SetDestination(target->transform().position());
}

void GroundEnemyAI::OnTriggerEnter(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  if (AnimationController) AnimationController->SetTrigger("Idle");
  if (Navigator) Navigator->SetEnabled(false);
}

void GroundEnemyAI::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  if (!enemy::FaceAndFireVolley(transform(), TargetPlayer, CanFire, EnemyMissile, EnemyMissileLocation,
                                EnemyMissileLocationB))
    return;
  CanFire = false;
  Invoke(&GroundEnemyAI::NextFireReady, EnemyMissileFireRate);
}

void GroundEnemyAI::OnTriggerExit(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  LeaveZone();
}

void GroundEnemyAI::LeaveZone() {
  if (AnimationController) AnimationController->SetTrigger("Walk");
  if (Navigator) Navigator->SetEnabled(true);
}

void GroundEnemyAI::NextFireReady() { CanFire = true; }

}  // namespace rb
