#pragma once
// What the player's weapons take health from: an enemy vehicle's (cars,
// flying cars, gun posts, chasing robots, traffic; EnemyVehicleHealth) or a
// walking robot's (WalkingRobotHealth). Projectiles, ray shots, blasts and
// the tapped gunner find it on the object they hit and call it the same way.

namespace rb {

class Component;

class EnemyHealth {
 public:
  virtual ~EnemyHealth() = default;
  virtual void ReduceEnemyHealth(float damage) = 0;
  virtual bool isDead() const = 0;
  // The aiming reticle over it, where it has one.
  virtual void ShowAimingReticle() {}
  virtual void HideAimingReticle() {}
  // The component it is.
  virtual Component& component() = 0;
};

}  // namespace rb
