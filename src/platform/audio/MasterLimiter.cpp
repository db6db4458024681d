/*
 * Turns a predicted peak into a gain that drops to its target immediately but climbs back
 * gradually.
 */
#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace rb::audio {

float MasterLimiter::Target(float peakAhead) const { return peakAhead > ceiling_ ? ceiling_ / peakAhead : 1.0f; }

float MasterLimiter::Attack(float peakAhead) {
  gain_ = std::min(gain_, Target(peakAhead));
  return gain_;
}

float MasterLimiter::Update(float peakAhead, float seconds) {
  float target = Target(peakAhead);
  if (target <= gain_) {
    gain_ = target;
  } else {
    // 6 dB (a factor of 2) per recovery time.
    float rise = recovery_ > 0.0f ? std::exp2(std::max(seconds, 0.0f) / recovery_) : 1e9f;
    // With recovery 0.5 and seconds 0.5, a gain of 0.25 rises to 0.5; min stops it at the target.
    gain_ = std::min(target, gain_ * rise);
  }
  return gain_;
}

}  // namespace rb::audio
