#include "enemies/EnemyCarAI.h"

#include "enemies/EnemyContext.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/kit/LookAt.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"

namespace rb {

void EnemyCarAI::Awake() { TargetPlayer = enemy::ActivePlayer(); }

void EnemyCarAI::Start() { Navigator = GetComponent<NavMeshAgent>(); }

void EnemyCarAI::Update() {
  // The player changed vehicles: chase the new one, from wherever the old one
  // left this car standing.
  if (follower_.Follow(TargetPlayer) && !TowerGun) LeaveZone();
  if (!Navigator || !TargetPlayer) return;
  // A halted agent is off, hence not on the mesh: no destination while the player is in the zone.
  if (Navigator->isOnNavMesh() && TargetPlayer->activeInHierarchy())
    Navigator->SetDestination(TargetPlayer->transform().position());
}

void EnemyCarAI::OnTriggerEnter(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag) || TowerGun) return;
  if (Navigator) Navigator->SetEnabled(false);
  if (!FlyingCar) SetFrontPartDriving(false);
}

void EnemyCarAI::OnTriggerStay(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag) || TowerGun) return;
  if (TargetPlayer) transform().LookAt(TargetPlayer->transform().position());
  if (!CanFire) return;
  if (GunAnimator) GunAnimator->SetTrigger("FireGun");
  if (EnemyMissile && EnemyMissileLocation) {
    const Transform& muzzle = EnemyMissileLocation->transform();
    enemy::SpawnShot(*EnemyMissile, muzzle.position(), muzzle.rotation());
  }
  CanFire = false;
  Invoke(&EnemyCarAI::NextFireReady, EnemyMissileFireRate);
}

void EnemyCarAI::OnTriggerExit(Collider& other) {
  if (!enemy::HasTag(other, enemy::kPlayerTag) || TowerGun) return;
  LeaveZone();
}

void EnemyCarAI::LeaveZone() {
  if (Navigator) Navigator->SetEnabled(true);
  if (!FlyingCar) SetFrontPartDriving(true);
}

void EnemyCarAI::NextFireReady() { CanFire = true; }

// Driving: the front animator runs and the front parts point where it says.
// Halted: the animator stops and the two front parts track their look-at targets.
void EnemyCarAI::SetFrontPartDriving(bool driving) {
  if (!FrontWheelAnimator) return;
  FrontWheelAnimator->SetEnabled(driving);
  Transform& front = FrontWheelAnimator->transform();
  for (int i = 0; i < 2 && i < front.childCount(); ++i)
    if (auto* look = front.GetChild(i)->gameObject().GetComponent<LookAt>()) look->SetEnabled(!driving);
}

}  // namespace rb
