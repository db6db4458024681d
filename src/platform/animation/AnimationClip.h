#pragma once
// Animation data: curves over time on transform properties of the animated
// object and its children, curves of named values, and timed events. A clip is
// shared, immutable data once built; animators and legacy players sample it.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

class Transform;

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
};

class AnimationCurve {
 public:
  enum class Interpolation { Linear, Step, Smooth };

  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation = Interpolation::Linear);
  static AnimationCurve Constant(float value);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  // Value at time t; holds the first/last key's value outside the keys.
  float Evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
  Interpolation interpolation_ = Interpolation::Linear;
};

// What a curve drives. Transform properties are local to the bound object;
// rotations are Euler angles in degrees (X pitch, Y heading, Z roll).
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Value };

struct CurveBinding {
  std::string path;  // child path from the animated object, "" = itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  int axis = 0;           // 0 x, 1 y, 2 z (transform properties)
  std::string valueName;  // for AnimatedProperty::Value
  AnimationCurve curve;
};

// An animation event: at `time` seconds of clip time the player calls
// OnAnimationEvent(function) on the components of the animated object.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
};

enum class WrapMode { Once, Loop, PingPong, ClampForever };

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {}, float length = 1.0f, WrapMode wrap = WrapMode::Once);

  std::string name;
  float length;  // seconds
  WrapMode wrapMode;

  bool looping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

  // Builders; each returns the clip so that scene code can chain them.
  AnimationClip& SetCurve(std::string path, AnimatedProperty property, int axis, AnimationCurve curve);
  AnimationClip& SetValueCurve(std::string valueName, AnimationCurve curve);
  AnimationClip& AddEvent(float time, std::string function);

  const std::vector<CurveBinding>& curves() const { return curves_; }
  // Sorted by time.
  const std::vector<AnimationEvent>& events() const { return events_; }

  // Clip time (0..length) for a playback time that may run past the ends.
  float WrapTime(float playbackTime) const;

 private:
  std::vector<CurveBinding> curves_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace rb
