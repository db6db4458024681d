#pragma once
// A gentle breathing of a UI element's size (the main menu's play button), so
// the eye finds the way into the game. Runs on real time: it keeps breathing
// whatever the time scale.

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

namespace rb {

class Pulse : public Component {
 public:
  float amount = 0.04f;  // fraction of the size added at the peak
  float period = 1.6f;   // seconds per breath

  void Awake() override;
  void Update() override;

 private:
  Vec2 baseSize_{0.0f};
};

}  // namespace rb
