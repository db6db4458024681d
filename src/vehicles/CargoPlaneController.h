#pragma once
// The cargo plane's landing gear and rear ramp. GearUp / GearDown set the
// animator flags "GearUp" and "GearDown" (the one asked for first, then the
// other cleared). OpenDoors plays the ramp clip "RampDoorsOpen" forward from
// its start; CloseDoors plays the same clip backward from its end, wherever
// the opening had got to.
//
// With DemoStart set the plane cycles for ever from before its first frame:
// landing pose (ramp opens, gear down), 5 s, take-off pose (gear up, ramp
// closes), 5 s, and again. The waits count scaled time, so a pause holds it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rb {

class Animation;
class Animator;

class CargoPlaneController : public Component {
 public:
  static constexpr float kPoseHold = 5.0f;
  static constexpr const char* kRampClip = "RampDoorsOpen";

  Ref<Animator> LocalAnimator;
  Ref<Animation> RampDoors;
  bool DemoStart = false;

  void Start() override;

  void GearUp();
  void GearDown();
  void OpenDoors();
  void CloseDoors();
  Routine LandingMode();
  Routine TakeOffMode();
};

}  // namespace rb
