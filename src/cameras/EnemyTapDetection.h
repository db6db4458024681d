#pragma once
// On the bus: a tap (or click) on an enemy (a vehicle or a walking robot)
// turns the gunner figure towards it and his gun onto the spot tapped, fires
// the bus's handle gun, takes 10 health from the enemy and moves the aiming
// reticle to it. The tap's ray goes from the main camera through the
// pointer against the scene's colliders; a tap on anything else does nothing.
// A press of the virtual button NearestEnemyInput does the same for the
// nearest enemy in view: on screen, and seen from the camera with nothing in
// between (keyboard and gamepad players have no pointer to tap with).

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class EnemyHealth;

class EnemyTapDetection : public Component {
 public:
  Ref<GameObject> Gunner;  // the gunner figure, turned about its vertical only
  Ref<GameObject> Gun;     // the gun in his hands, pointed at the spot aimed at
  std::string NearestEnemyInput = "ShootNearestEnemy";

  static constexpr float kTapDamage = 10.0f;

  void Update() override;

  GameObject* selected() const { return EnemySelectedTransform.get(); }
  GameObject* indicated() const { return PreviousIndicator.get(); }

 private:
  void TapAt(Vec2 screenPoint);
  void ShootNearestInView();
  bool FirstSeen(const Vec3& eye, const Vec3& direction, float length, EnemyHealth* health) const;
  void Strike(GameObject& enemy, EnemyHealth& health, const Vec3& aimAt);

  Ref<GameObject> EnemySelectedTransform;
  Vec3 TargetPosition{0.0f};
  Ref<GameObject> PreviousIndicator;
};

}  // namespace rb
