#pragma once
// Carries the "intensity" value that its object's animator plays into the
// camera screen effect on the same object, each frame after the animations
// have moved. MakeCamEffectController() is the animation of the mission's
// start and win moments: "StartEffect" opens the view from a dark vignette,
// "EndEffect" closes it towards a warm glow.

#include "platform/animation/AnimatorController.h"
#include "platform/core/Component.h"

namespace rb {

class CamEffectDriver : public Component {
 public:
  void LateUpdate() override;
};

AnimatorControllerPtr MakeCamEffectController();

}  // namespace rb
