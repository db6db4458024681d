#pragma once
// On the plane: flying into a building, a hill of rubble or the ground hurts.
// An impact whose speed along the contact normal is above SafeImpact (a
// touchdown on the wheels stays below it) takes DamagePerUnit health for each
// unit per second beyond it, through the game manager, while the plane is
// the player's; contacts within Cooldown of the last hurt one do not hurt
// again (a plane scraping along a wall is one crash, not fifty).

#include "platform/core/Component.h"

namespace rb {

class PlaneCrashDamage : public Component {
 public:
  float SafeImpact = 6.0f;     // units per second along the normal
  float DamagePerUnit = 4.0f;  // health per unit per second beyond it
  float Cooldown = 0.5f;       // seconds

  void OnCollisionEnter(const Collision& collision) override;

  // The damage an impact this fast does (0 up to SafeImpact).
  float DamageFor(float impactSpeed) const;

 private:
  float lastHurt_ = -1e9f;
};

}  // namespace rb
