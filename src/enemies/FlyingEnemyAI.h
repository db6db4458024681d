#pragma once
// A flying enemy that never halts: it keeps chasing the player while it fires a
// missile from each of its two launch points, one volley per
// EnemyMissileFireRate seconds, as long as the player stays in its attack zone.

#include "enemies/EnemyContext.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class NavMeshAgent;

class FlyingEnemyAI : public Component {
 public:
  bool CanFire = true;
  Ref<NavMeshAgent> Navigator;
  Ref<GameObject> TargetPlayer;
  Ref<GameObject> EnemyMissileLocation;
  Ref<GameObject> EnemyMissileLocationB;
  const Prefab* EnemyMissile = nullptr;
  float EnemyMissileFireRate = 1.0f;

  void Start() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;

  // Scheduled after each volley.
  void NextFireReady();

 private:
  enemy::PlayerFollower follower_;
};

}  // namespace rb
