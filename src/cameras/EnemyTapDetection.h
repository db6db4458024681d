#pragma once
// On the bus: a tap (or click) on an enemy turns the gunner figure towards it,
// fires the bus's handle gun, takes 10 health from the enemy and moves the
// aiming reticle to it. The tap's ray goes from the main camera through the
// pointer against the scene's colliders; a tap on anything else does nothing.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class EnemyTapDetection : public Component {
 public:
  Ref<GameObject> Gunner;  // the gunner figure, turned about its vertical only

  static constexpr float kTapDamage = 10.0f;

  void Update() override;

  GameObject* selected() const { return EnemySelectedTransform.get(); }
  GameObject* indicated() const { return PreviousIndicator.get(); }

 private:
  void TapAt(Vec2 screenPoint);

  Ref<GameObject> EnemySelectedTransform;
  Vec3 TargetPosition{0.0f};
  Ref<GameObject> PreviousIndicator;
};

}  // namespace rb
