#pragma once
// Fades its object's image in when the object is shown and out again before
// it is hidden, over `Duration` seconds of scaled time (the checkpoint fader
// is shown for 2.95 s; the stage change happens while it is fully dark).

#include "platform/core/Component.h"

namespace rb {

class FadeInOut : public Component {
 public:
  float Duration = 2.95f;
  float FadeTime = 0.6f;
  float MaxAlpha = 1.0f;

  void OnEnable() override;
  void Update() override;

  // The alpha at `elapsed` seconds into a showing.
  float AlphaAt(float elapsed) const;

 private:
  float elapsed_ = 0.0f;
};

}  // namespace rb
