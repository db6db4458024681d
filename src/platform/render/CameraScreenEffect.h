#pragma once
// A full-screen tint with a vignette, drawn over its camera's view. An animator
// (or any code) drives `intensity` from 0 (invisible) to 1 (full strength);
// disabling the component removes it.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class CameraScreenEffect : public Component {
 public:
  float intensity = 0.0f;
  Vec4 color{0.85f, 0.1f, 0.05f, 0.55f};  // alpha: tint strength at intensity 1
  float vignette = 0.8f;                  // 0: flat tint, 1: tint only at the edges

  // The strength this frame: 0 while disabled or inactive.
  float EffectiveStrength() const { return isActiveAndEnabled() ? Clamp01(intensity) * color.a : 0.0f; }
};

}  // namespace rb
