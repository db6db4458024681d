#pragma once
// Components that want the animation events of their object's clips implement
// this. Events reach every receiver on the animated object, also receivers whose
// component is disabled (a dying robot switches itself off and still gets the
// events of its death clip).

#include <string_view>

namespace rb {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view function) = 0;
};

}  // namespace rb
