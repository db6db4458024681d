#pragma once
// The game clock. Game code reads it through these static accessors, which refer
// to the running engine. Inside FixedUpdate, deltaTime() is the fixed step.

#include <cstdint>

namespace rb {

// Physics runs in whole steps of kFixedStep. The frame's scaled time is
// counted in integer nanoseconds, so the number of steps a run takes depends
// on its frame times alone, never on float rounding.
inline constexpr float kFixedStep = 0.02f;
inline constexpr int64_t kFixedStepNanos = 20'000'000;
// The most physics steps one frame runs. A slow renderer does not slow the
// game: a frame of up to kMaxStepsPerFrame steps (0.16 s, six frames a
// second) catches the simulation up to real time. Longer frames lose the
// rest, so a simulation that cannot keep up slows down instead of sinking
// further behind with every frame.
inline constexpr int kMaxStepsPerFrame = 8;
inline constexpr float kMaxFrameTime = kMaxStepsPerFrame * kFixedStep;

struct Clock {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;          // scaled frame time
  float unscaledDeltaTime = 0.0f;  // real frame time, capped at kMaxFrameTime
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;
  long fixedSteps = 0;      // physics steps taken
  int64_t stepBacklog = 0;  // scaled nanoseconds not yet stepped (less than a step)
  long frameCount = 0;
  bool inFixedStep = false;

  // Scaled seconds simulated by physics steps.
  double fixedTime() const { return static_cast<double>(kFixedStep) * static_cast<double>(fixedSteps); }
  // How far the clock is into the next physics step, 0 to 1: rendering shows
  // bodies this far between their last two steps.
  float stepFraction() const { return static_cast<float>(stepBacklog) / static_cast<float>(kFixedStepNanos); }
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float fixedDeltaTime() { return kFixedStep; }
  static long frameCount();
};

}  // namespace rb
