#pragma once
// A chasing ground robot with a walk and an idle animation. It chases the player
// over the navigation mesh; inside its attack zone it halts ("Idle"), faces the
// player and fires a missile from each of its two launch points per volley.
// In level progression mode it chases and faces TargetPlayer; in free mode the
// game manager's current active player.

#include "enemies/EnemyContext.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class Animator;
class NavMeshAgent;

class GroundEnemyAI : public Component {
 public:
  bool CanFire = true;
  Ref<NavMeshAgent> Navigator;
  Ref<GameObject> TargetPlayer;
  Ref<GameObject> EnemyMissileLocation;
  Ref<GameObject> EnemyMissileLocationB;
  const Prefab* EnemyMissile = nullptr;
  float EnemyMissileFireRate = 1.0f;
  Ref<Animator> AnimationController;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Scheduled after each volley.
  void NextFireReady();

 private:
  void LeaveZone();
  enemy::PlayerFollower follower_;
};

}  // namespace rb
