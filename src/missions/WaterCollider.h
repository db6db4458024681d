#pragma once
// A body of water: the player driving into it loses the mission with "Avoid
// Getting In Water", once, however many of the vehicle's colliders go in.

#include "platform/core/Component.h"

namespace rb {

class WaterCollider : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;

 private:
  bool once = false;
};

}  // namespace rb
