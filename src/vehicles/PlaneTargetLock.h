#pragma once
#include "platform/core/Component.h"

namespace rb {

class PlaneController;
class Text;

// The lock button's binding: locks the plane's missiles on the nearest enemy
// in front (within Range and a cone of AimCone, the least dot product with
// the nose), or releases the lock when one is held. A lock on an enemy that
// is gone is released. Distances and the cone are measured to the middle of
// the enemy's body. During play, draws the lock box and the candidate box
// round that middle.
class PlaneTargetLock : public Component {
 public:
  Ref<PlaneController> plane;
  Ref<Text> caption;  // the lock button's caption: "LOCK" or "UNLOCK"
  float Range = 900.0f;
  float AimCone = 0.75f;

  // The lock button.
  void ToggleLock();
  // The nearest enemy in front, or null.
  GameObject* Candidate() const;

  void Update() override;
  void OnInterface(Painter& painter) override;

 private:
  void ShowCaption();
};

}  // namespace rb
