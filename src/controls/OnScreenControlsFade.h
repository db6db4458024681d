#pragma once
// On a vehicle's controls canvas: the on-screen stick and buttons are for
// fingers and the mouse, so they fade out after a few seconds of keyboard or
// pad play and come back when the player touches or clicks one of them (a
// faded control still takes the touch, so that touch already acts). A mission
// started while the player was on keys or a pad starts with them hidden.
// With the on-screen scheme chosen in the menu they never fade.

#include "platform/core/Component.h"

namespace rb {

class Canvas;

class OnScreenControlsFade : public Component {
 public:
  float HideAfter = 3.0f;  // seconds of key or pad play, real time
  float FadeTime = 0.4f;   // seconds from shown to hidden and back

  void Start() override;
  void Update() override;

  // 1 shown, 0 hidden, between them fading.
  float shown() const { return shown_; }

 private:
  bool TouchedHere() const;

  float shown_ = 1.0f;
  bool wantShown_ = true;
  float keyPlay_ = -1.0f;  // seconds since keys or a pad took over; < 0: not counting
};

}  // namespace rb
