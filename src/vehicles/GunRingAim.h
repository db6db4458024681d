#pragma once
// On the gun truck's gun ring: the gunner on the bed swings the ring towards
// the nearest enemy in front of the truck (within Range, and Arc degrees
// either side of the nose) and tips the weapons rack to the middle of its
// hull, so the rack's guns, shotgun and laser hit a car at bumper height or
// a drone overhead alike; with none in front the ring comes back to straight
// ahead. Both turn at TurnRate degrees per second.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class GunRingAim : public Component {
 public:
  Ref<GameObject> Rack;  // tipped up and down; the ring (this object) turns
  float Range = 110.0f;
  float Arc = 40.0f;
  float MaxElevation = 50.0f;
  float TurnRate = 140.0f;

  void Update() override;
  GameObject* target() const { return target_.get(); }

 private:
  GameObject* Choose() const;
  Ref<GameObject> target_;
};

}  // namespace rb
