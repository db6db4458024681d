/*
 * Steers a flying enemy at the player through its navigation agent each frame and fires volleys
 * while the player is in its trigger. CanFire gates the volleys: a successful one clears it and
 * schedules NextFireReady, which sets it again.
 */
#include "enemies/FlyingEnemyAI.h"

#include "enemies/EnemyChase.h"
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
  follower_.Follow(TargetPlayer);
  if (!Navigator) return;
  if (GameObject* target = enemy::ChaseTarget(TargetPlayer)) Navigator->SetDestination(target->transform().position());
}

void FlyingEnemyAI::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag)) return;
  if (!enemy::FaceAndFireVolley(transform(), TargetPlayer, CanFire, EnemyMissile, EnemyMissileLocation,
                                EnemyMissileLocationB))
    return;
  // Reached just after a volley, so a refused one schedules nothing and leaves CanFire as it was.
  CanFire = false;
  Invoke(&FlyingEnemyAI::NextFireReady, EnemyMissileFireRate);
}

void FlyingEnemyAI::NextFireReady() { CanFire = true; }

}  // namespace rb
