#pragma once
// An enemy energy orb. It has no motion of its own (its spawner sets its
// velocity); it hurts the player on contact and vanishes, or removes itself
// after DestroyTime seconds if it hit nothing. A pooled copy starts over each
// time it is handed out.

#include "platform/core/Component.h"

namespace rb {

class EnemyOrb : public Component {
 public:
  float DamageMultiplier = 10.0f;
  bool once = false;
  float DestroyTime = 3.0f;

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override { Hit(other); }
  void OnTriggerStay(Collider& other) override { Hit(other); }
  void OnTriggerExit(Collider& other) override { Hit(other); }

 private:
  void Hit(Collider& other);
};

}  // namespace rb
