#include "enemies/FlyingEnemyAI.h"

#include "enemies/EnemyContext.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace rb {

void FlyingEnemyAI::Start() {
  Navigator = GetComponent<NavMeshAgent>();
  // A template cannot point at a scene's player: a copy spawned without one
  // takes the mission's player.
  if (!TargetPlayer) TargetPlayer = enemy::ActivePlayer();
}

void FlyingEnemyAI::Update() {
  if (!Navigator) return;
  if (enemy::ProgressionMode()) {
    if (TargetPlayer && TargetPlayer->activeInHierarchy())
      Navigator->SetDestination(TargetPlayer->transform().position());
  } else if (GameObject* player = enemy::ActivePlayer()) {
    Navigator->SetDestination(player->transform().position());
  }
}

void FlyingEnemyAI::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  GameObject* face = enemy::ProgressionMode() ? TargetPlayer.get() : enemy::ActivePlayer();
  if (face) transform().LookAt(face->transform().position());
  if (!CanFire) return;
  if (EnemyMissile) {
    for (const Ref<GameObject>& point : {EnemyMissileLocation, EnemyMissileLocationB})
      if (point) Instantiate(*EnemyMissile, point->transform().position(), point->transform().rotation());
  }
  CanFire = false;
  Invoke(&FlyingEnemyAI::NextFireReady, EnemyMissileFireRate);
}

void FlyingEnemyAI::NextFireReady() { CanFire = true; }

}  // namespace rb
