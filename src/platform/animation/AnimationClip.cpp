/*
 * Evaluates keyframed curves and maps running playback time into a clip. Keys and events are put
 * in time order as they come in, and curve lookup relies on that order. A player passes its time
 * through WrapTime first and hands the result to Evaluate.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace rb {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
  // Evaluate searches by halving and needs this order. Keys at the same time keep the order given.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value}}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0}, {t1, v1}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The returns above leave only times between the first and last key, so both neighbours exist.
  // Linear keys (0, 10) and (4, 20) at t = 1 give u = 0.25 and the value 12.5.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  float u = span > 0.0f ? (t - lo->time) / span : 1.0f;
  switch (interpolation_) {
    case Interpolation::Step: return lo->value;
    case Interpolation::Smooth: u = u * u * (3.0f - 2.0f * u); break;
    case Interpolation::Linear: break;
  }
  return lo->value + (hi->value - lo->value) * u;
}

AnimationClip::AnimationClip(std::string clipName, float clipLength, WrapMode wrap)
    : name(std::move(clipName)), length(clipLength), wrapMode(wrap) {}

AnimationClip& AnimationClip::SetCurve(std::string path, AnimatedProperty property, int axis, AnimationCurve curve) {
  CurveBinding b;
  b.path = std::move(path);
  b.property = property;
  b.axis = std::clamp(axis, 0, 2);
  b.curve = std::move(curve);
  curves_.push_back(std::move(b));
  return *this;
}

AnimationClip& AnimationClip::SetValueCurve(std::string valueName, AnimationCurve curve) {
  CurveBinding b;
  b.property = AnimatedProperty::Value;
  b.valueName = std::move(valueName);
  b.curve = std::move(curve);
  curves_.push_back(std::move(b));
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
  AnimationEvent e{time, std::move(function)};
  // Lands after events already at this time, so ties keep the order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

float AnimationClip::WrapTime(float t) const {
  if (length <= 0.0f) return 0.0f;
  switch (wrapMode) {
    case WrapMode::Loop: {
      float r = std::fmod(t, length);
      // fmod keeps the sign of t, so backward play needs the shift: length 2 and t = -0.5 give
      // 1.5.
      return r < 0.0f ? r + length : r;
    }
    case WrapMode::PingPong: {
      // One period runs there and back: with length 2, t = 3 lies on the way back and gives 4 - 3
      // = 1.
      float r = std::fmod(t, 2.0f * length);
      if (r < 0.0f) r += 2.0f * length;
      return r <= length ? r : 2.0f * length - r;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
  }
  return std::clamp(t, 0.0f, length);
}

}  // namespace rb
