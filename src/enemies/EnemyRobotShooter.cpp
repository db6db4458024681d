#include "enemies/EnemyRobotShooter.h"

#include "enemies/EnemyContext.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/WalkingRobotHealth.h"
#include "missions/GameManager.h"
#include "missions/SoundSettings.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rb {

namespace {
constexpr float kShotVolume = 0.2f;
constexpr float kKnockOutImpulse = 5.0f;
constexpr float kKnockOutDamage = 500.0f;
}  // namespace

void EnemyRobotShooter::Start() {
  agent = GetComponent<NavMeshAgent>();
  mover = GetComponent<EnemyRobotMover>();
  health = GetComponent<WalkingRobotHealth>();
  AudioPlayer = GetComponent<AudioSource>();
  // Every robot patrols the mission's shared points, whatever the scene gave it.
  wayPoint.points.clear();
  if (GameManager* gm = enemy::Manager(); gm && gm->spawnPoints) {
    Transform& points = gm->spawnPoints->transform();
    for (int i = 0; i < points.childCount(); ++i) wayPoint.points.emplace_back(points.GetChild(i)->gameObject());
  }
}

void EnemyRobotShooter::Update() {
  playerTarget = enemy::ActivePlayer();
  if (health) health->UpdateHealthBar();
  WalkingWayPoints();
}

void EnemyRobotShooter::WalkingWayPoints() {
  if (!agent) return;
  if (isTarget) {
    AttackPlayer();
    return;
  }
  Animator* animator = mover ? mover->animator.get() : nullptr;
  if (animator) {
    animator->SetBool("Shoot", false);
    animator->SetBool("StartWalk", false);
  }
  if (wayPoint.points.empty() || !isWalker) return;
  agent->acceleration = kAcceleration;
  if (animator) animator->SetBool("StartWalk", true);
  agent->speed = kPatrolSpeed;
  auto headForPoint = [this] {
    GameObject* point = wayPoint.points[static_cast<size_t>(pointIndex)].get();
    if (point && agent->isOnNavMesh() && agent->isActiveAndEnabled())
      agent->SetDestination(point->transform().position());
  };
  headForPoint();
  if (GameObject* point = wayPoint.points[static_cast<size_t>(pointIndex)].get())
    if (Distance(transform().position(), point->transform().position()) < kNearDistance) DrawNextPatrolPoint();
  headForPoint();
  // A single patrol point cannot be swapped for another: the robot walks to it
  // and guards it, standing idle there until it notices the player.
  if (wayPoint.points.size() == 1 && animator)
    if (GameObject* point = wayPoint.points.front().get())
      if (Distance(transform().position(), point->transform().position()) < kGuardDistance)
        animator->SetBool("StartWalk", false);
}

// A new point, never the current one (needs at least two points).
void EnemyRobotShooter::DrawNextPatrolPoint() {
  int count = static_cast<int>(wayPoint.points.size());
  if (count < 2) return;
  int next = pointIndex;
  while (next == pointIndex) next = Random::Range(0, count);
  pointIndex = next;
}

void EnemyRobotShooter::AttackPlayer() {
  Animator* animator = mover ? mover->animator.get() : nullptr;
  if (!animator || !playerTarget) return;
  if (animator->GetBool("Electricuted")) {
    animator->SetBool("Shoot", false);
    return;
  }
  const Vec3 target = playerTarget->transform().position();
  if (Distance(transform().position(), target) > kNearDistance) {
    // Run at the player.
    SetDetectionZone(true);
    if (agent->isOnNavMesh()) {
      agent->SetDestination(target);
      agent->Resume();
    }
    animator->SetBool("StartWalk", true);
    animator->SetBool("Shoot", false);
    animator->SetFloat("Move", 1.0f);
    agent->speed = kRunSpeed;
    agent->acceleration = kAcceleration;
  }
  // Measured again: the run above may not have moved it, but a robot that is
  // close stands and shoots. At exactly 30 units it keeps what it was doing.
  if (Distance(transform().position(), target) < kNearDistance) {
    SetDetectionZone(false);
    if (agent->isOnNavMesh()) {
      agent->Stop();
      agent->acceleration = kHaltAcceleration;
    }
    if (health && health->enemyHealth > 0.0f) {
      animator->SetBool("StartWalk", false);
      animator->SetFloat("Move", 0.0f);
      animator->SetBool("Shoot", true);
      transform().LookAt(target);
    }
  }
  if (GameManager* gm = enemy::Manager(); gm && gm->gameOver) animator->SetBool("Shoot", false);
}

void EnemyRobotShooter::OnTriggerEnter(Collider& other) {
  if (enemy::HasTag(other, enemy::kPlayerTag)) {
    isTarget = true;
    playerTarget = other.gameObject();
    isWalker = true;
    SetDetectionZone(false);
  } else if (targetOther) {
    playerTarget = targetOther;
    isTarget = true;
  }
}

void EnemyRobotShooter::OnAnimationEvent(std::string_view function) {
  if (function == "EnemyShoot")
    EnemyShoot();
  else if (function == "DisableThings")
    DisableThings();
}

void EnemyRobotShooter::EnemyShoot() {
  // The shot events belong to the shooting clip. One that still arrives in the
  // frame the brain stands the robot down (stunned, mission over, flag cleared)
  // is dropped: the animator leaves that clip only after this frame's events.
  if (Animator* animator = mover ? mover->animator.get() : nullptr)
    if (!animator->GetBool("Shoot") || animator->GetBool("Electricuted")) return;
  if (GameManager* gm = enemy::Manager(); gm && gm->gameOver) return;
  if (!bulletParticle || !bulletSpawnPoint) return;
  const Transform& muzzle = bulletSpawnPoint->transform();
  // At the middle of the player's vehicle: the robot leans towards its root
  // on the road, and a shot along the rifle from 30 units passed under the bus.
  Vec3 direction = muzzle.forward();
  if (GameObject* player = playerTarget.get()) {
    Vec3 to = BodyCentre(*player) - muzzle.position();
    if (LengthSquared(to) > kEpsilon) direction = Normalized(to);
  }
  GameObject& bullet = enemy::SpawnShot(*bulletParticle, muzzle.position(), LookRotation(direction));
  if (auto* body = bullet.GetComponent<Rigidbody>()) body->SetVelocity(direction * bulletSpeed);
  PlayFiringSound();
}

void EnemyRobotShooter::PlayFiringSound() {
  if (!SoundEffectsOn() || !AudioPlayer) return;
  AudioPlayer->volume = kShotVolume;
  AudioPlayer->pitch = Random::Range(LowPitch, HighPitch);
  AudioPlayer->PlayOneShot(FireSound);
}

// The knock-out: physics takes the robot, throws it back and up, and the blow
// kills it unless it has more than 500 health.
void EnemyRobotShooter::DisableThings() {
  if (agent) agent->SetEnabled(false);
  if (auto* body = GetComponent<Rigidbody>()) {
    body->SetIsKinematic(false);
    body->AddForce(-transform().forward() * kKnockOutImpulse, ForceMode::Impulse);
    body->AddForce(transform().up() * kKnockOutImpulse, ForceMode::Impulse);
  }
  if (health) health->ReduceEnemyHealth(kKnockOutDamage);
}

void EnemyRobotShooter::SetDetectionZone(bool on) {
  if (auto* zone = GetComponent<SphereCollider>()) zone->SetEnabled(on);
}

}  // namespace rb
