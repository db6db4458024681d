#pragma once
// An armed enemy car, flying car or fixed gun post. It chases the player over
// the navigation mesh (the vehicle the player is in: after a change of
// vehicles it turns to the new one); while the player is inside its attack
// zone (the trigger volume on this object) it halts, faces the player and fires
// one missile per EnemyMissileFireRate seconds. FlyingCar skips the front-part
// switching; TowerGun ignores the zone altogether.

#include "enemies/EnemyContext.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace rb {

class Animator;
class NavMeshAgent;

class EnemyCarAI : public Component {
 public:
  bool CanFire = true;
  Ref<NavMeshAgent> Navigator;
  Ref<GameObject> TargetPlayer;
  Ref<GameObject> EnemyMissileLocation;
  const Prefab* EnemyMissile = nullptr;
  float EnemyMissileFireRate = 1.0f;
  Ref<Animator> GunAnimator;
  // Its object's children 0 and 1 carry look-at components.
  Ref<Animator> FrontWheelAnimator;
  bool FlyingCar = false;
  bool TowerGun = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Scheduled after each volley.
  void NextFireReady();

 private:
  void SetFrontPartDriving(bool driving);
  void LeaveZone();
  enemy::PlayerFollower follower_;
};

}  // namespace rb
