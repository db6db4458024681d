#pragma once
// The plane's throttle lever: a slider from closed (0) to full (1) whose
// changes set the plane's throttle (the prefab wires it to PlaneForward). The
// "Lift" axis (E and Q, page up and down, a pad's d-pad) moves the lever too,
// at Rate per second of game time, so a player on keys or a pad, and the
// autopilot, open and close the throttle as a finger on the lever would.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class Slider;

class PlaneThrottle : public Component {
 public:
  Ref<Slider> Lever;
  float Rate = 0.6f;

  void Update() override;
};

}  // namespace rb
