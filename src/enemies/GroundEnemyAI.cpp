#include "enemies/GroundEnemyAI.h"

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
  if (!Navigator || !Navigator->isOnNavMesh()) return;
  if (enemy::ProgressionMode()) {
    if (TargetPlayer && TargetPlayer->activeInHierarchy())
      Navigator->SetDestination(TargetPlayer->transform().position());
  } else if (GameObject* player = enemy::ActivePlayer()) {
    Navigator->SetDestination(player->transform().position());
  }
}

void GroundEnemyAI::OnTriggerEnter(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  if (AnimationController) AnimationController->SetTrigger("Idle");
  if (Navigator) Navigator->SetEnabled(false);
}

void GroundEnemyAI::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  GameObject* face = enemy::ProgressionMode() ? TargetPlayer.get() : enemy::ActivePlayer();
  if (face) transform().LookAt(face->transform().position());
  if (!CanFire) return;
  if (EnemyMissile) {
    for (const Ref<GameObject>& point : {EnemyMissileLocation, EnemyMissileLocationB})
      if (point) Instantiate(*EnemyMissile, point->transform().position(), point->transform().rotation());
  }
  CanFire = false;
  Invoke(&GroundEnemyAI::NextFireReady, EnemyMissileFireRate);
}

void GroundEnemyAI::OnTriggerExit(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  if (AnimationController) AnimationController->SetTrigger("Walk");
  if (Navigator) Navigator->SetEnabled(true);
}

void GroundEnemyAI::NextFireReady() { CanFire = true; }

}  // namespace rb
