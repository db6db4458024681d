#pragma once
// A pickup that vanishes 0.15 s after the player touches it. It grants nothing
// by itself: what a pickup gives is up to the stage it sits in. Type is kept
// for the level data that tells pickups apart.

#include "platform/core/Component.h"

namespace rb {

class PickUpItem : public Component {
 public:
  int Type = 0;

  void OnTriggerEnter(Collider& other) override;
  void PickUp() {}

 private:
  bool once = false;
};

}  // namespace rb
