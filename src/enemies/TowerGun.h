#pragma once
// A gun tower: while the player is inside its trigger volume it turns
// horizontally toward the player and fires whenever ready, at most once per
// RateOfFire seconds. A step's shot leaves before that step's aim update, so it
// flies toward where the player was at the previous step.

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace rb {

class TowerGun : public Component {
 public:
  float FireTime = 0.0f;
  bool FireReady = true;
  Vec3 TargetPosition{0.0f};
  float RateOfFire = 2.0f;
  const Prefab* Projectile = nullptr;
  const Prefab* VirtualSpawnPoint = nullptr;
  Ref<GameObject> VirtualSpawnPointContainer;  // the muzzle, made when loaded
  Vec3 PositionVector{0.0009f, 0.03995f, 0.149f};

  void Awake() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;

  void FireGun();
  void FireProjectile();
};

}  // namespace rb
