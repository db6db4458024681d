#pragma once
// Internal to the audio module: the master stage's gain computer. It is told
// the peak the mix would reach at unity gain over the next moments, and
// returns the gain that keeps it under the ceiling: lower at once when a loud
// moment comes, back up by 6 dB per recovery time when it has passed.

namespace rb::audio {

class MasterLimiter {
 public:
  MasterLimiter(float ceiling, float recoverySeconds) : ceiling_(ceiling), recovery_(recoverySeconds) {}

  // A voice is about to start: never lets the gain rise, only fall.
  float Attack(float peakAhead);
  // Once per frame, with the real time since the last one.
  float Update(float peakAhead, float seconds);
  float gain() const { return gain_; }
  void Reset() { gain_ = 1.0f; }

 private:
  float Target(float peakAhead) const;
  float ceiling_, recovery_;
  float gain_ = 1.0f;
};

}  // namespace rb::audio
