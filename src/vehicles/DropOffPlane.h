#pragma once
// The landing checkpoint on a runway or a field (see CheckpointTrigger.h): it
// fires only once the player's vehicle has come down inside it. The plane
// has landed when its ground probe finds the ground under its wheels; the
// bus when it is back on its wheels (a bus hovering over the field waits);
// the truck is always on the ground.

#include "missions/CheckpointTrigger.h"

namespace rb {

class DropOffPlane : public CheckpointTrigger {
 public:
  // Whether the vehicle this collider belongs to stands on the ground.
  static bool Landed(const Collider& player);

 protected:
  bool Ready(Collider& player) override { return Landed(player); }
};

}  // namespace rb
