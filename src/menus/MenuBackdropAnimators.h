#pragma once
// Holds the three animators of an animated menu backdrop; it has no behaviour
// of its own and nothing reads these references.

#include "platform/core/Component.h"

namespace rb {

class Animator;

class MenuBackdropAnimators : public Component {
 public:
  Ref<Animator> GunAnimator;
  Ref<Animator> CameraAnimator;
  Ref<Animator> BoyAnimator;
};

}  // namespace rb
