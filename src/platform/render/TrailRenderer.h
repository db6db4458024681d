#pragma once
// A ribbon that follows its object: each frame the object's position is added
// (when it moved at least minVertexDistance) and points older than `time`
// seconds of game time fade away. A time of 0 or less shows nothing.

#include "platform/core/Component.h"
#include "platform/core/RingBuffer.h"
#include "platform/math/Math.h"

namespace rb {

class TrailRenderer : public Component {
 public:
  float time = 1.0f;
  float startWidth = 0.5f;  // at the object
  float endWidth = 0.0f;    // at the oldest point
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  struct Point {
    Vec3 position;
    double birth;  // game clock
  };
  const RingBuffer<Point>& points() const { return points_; }
  // Forgets every point (a pooled projectile coming back).
  void Clear() { points_.clear(); }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  RingBuffer<Point> points_;
};

}  // namespace rb
