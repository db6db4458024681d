#pragma once
// The game clock. Game code reads it through these static accessors, which refer
// to the running engine. Inside FixedUpdate, deltaTime() is the fixed step.

namespace rb {

struct Clock {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;          // scaled frame time
  float unscaledDeltaTime = 0.0f;  // real frame time, capped at kMaxFrameTime
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;
  double fixedTime = 0.0;          // scaled seconds simulated by physics steps
  float fixedAccumulator = 0.0f;
  long frameCount = 0;
  bool inFixedStep = false;
};

inline constexpr float kFixedStep = 0.02f;
inline constexpr float kMaxFrameTime = 0.1f;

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
