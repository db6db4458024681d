/*
 * Derives the image's alpha from the scaled time since the object was enabled; each enabling
 * starts the fade again.
 */
#include "missions/FadeInOut.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace rb {

void FadeInOut::OnEnable() {
  elapsed_ = 0.0f;
  // Applied at once, so the alpha left from an earlier showing is not seen.
  if (Image* image = GetComponent<Image>()) image->color.a = AlphaAt(0.0f);
}

float FadeInOut::AlphaAt(float elapsed) const {
  if (FadeTime <= 0.0f) return MaxAlpha;
  float in = elapsed / FadeTime;
  float out = (Duration - elapsed) / FadeTime;
  // The lower ramp wins: with the defaults, 0.3 s gives 0.5, 1.5 s gives 1 and 2.65 s gives 0.5
  // again.
  return MaxAlpha * std::clamp(std::min(in, out), 0.0f, 1.0f);
}

void FadeInOut::Update() {
  elapsed_ += Time::deltaTime();
  if (Image* image = GetComponent<Image>()) image->color.a = AlphaAt(elapsed_);
}

}  // namespace rb
