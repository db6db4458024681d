#pragma once
// The brain of a walking robot: it patrols the mission's shared patrol points
// until it notices the player (or, with targetOther set, any intruder) in its
// detection zone, then runs at the player, halts within 30 units and shoots
// until it dies. The shots and the knock-out come from its clips' animation
// events ("EnemyShoot", "DisableThings"), so the clip sets the rate of fire.

#include <vector>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class AudioSource;
class WalkingRobotHealth;
class EnemyRobotMover;
class NavMeshAgent;

class EnemyRobotShooter : public Component, public AnimationEventReceiver {
 public:
  struct WayPoints {
    std::vector<Ref<GameObject>> points;
  };

  // Patrol and attack distances and speeds.
  static constexpr float kNearDistance = 30.0f;
  static constexpr float kPatrolSpeed = 2.5f;
  static constexpr float kRunSpeed = 10.0f;
  static constexpr float kAcceleration = 8.0f;
  static constexpr float kHaltAcceleration = 100.0f;
  // With a single patrol point, the robot stands once this close to it.
  static constexpr float kGuardDistance = 2.0f;

  WayPoints wayPoint;  // rebuilt from the game manager's spawnPoints before the first frame
  const Prefab* bulletParticle = nullptr;
  Ref<GameObject> bulletSpawnPoint;
  float bulletSpeed = 40.0f;
  Ref<GameObject> targetOther;
  Ref<GameObject> playerTarget;  // overwritten every frame
  bool isWalker = false;
  Ref<NavMeshAgent> agent;
  Ref<EnemyRobotMover> mover;
  int pointIndex = 0;
  bool isTarget = false;
  Ref<WalkingRobotHealth> health;
  AudioClipPtr FireSound;
  Ref<AudioSource> AudioPlayer;
  float LowPitch = 0.8f;
  float HighPitch = 1.2f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnAnimationEvent(std::string_view function) override;

  // Animation events.
  void EnemyShoot();
  void DisableThings();

  // Steps of the per-frame update.
  void WalkingWayPoints();
  void AttackPlayer();
  void PlayFiringSound();

 private:
  void SetDetectionZone(bool on);
  void DrawNextPatrolPoint();
};

}  // namespace rb
