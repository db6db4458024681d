#pragma once
// The play-area boundary: a trigger volume around the playable world. The
// player leaving it loses the mission with "Out Of Play", once; entering or
// staying inside never does.
//
// Leaving is also checked each physics step from the player's solid colliders
// themselves: a vehicle that swaps its colliders (the bus taking off or
// landing) on the very step it crosses the edge ends its overlap silently,
// and its new collider, already outside, never enters to leave again.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class OutOfPlay : public Component {
 public:
  void OnTriggerExit(Collider& other) override;
  void FixedUpdate() override;

 private:
  void Lose();
  bool PlayerInside(GameObject& player);

  bool once = false;
  bool wasInside_ = false;
  Ref<GameObject> collidersOf_;  // the player the list below is for
  std::vector<Ref<Collider>> colliders_;
};

}  // namespace rb
