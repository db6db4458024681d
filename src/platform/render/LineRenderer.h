#pragma once
// A polyline drawn as a camera-facing ribbon: ray shots, aim lines.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class LineRenderer : public Component {
 public:
  bool useWorldSpace = true;  // false: positions are in this object's local space
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Vec4 startColor{1.0f};
  Vec4 endColor{1.0f};
  bool emissive = true;  // unlit, not fogged as strongly

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0.0f)); }
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
  void SetPositions(std::vector<Vec3> positions) { positions_ = std::move(positions); }
  // Points in world space, whatever useWorldSpace says.
  std::vector<Vec3> WorldPositions() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vec3> positions_ = std::vector<Vec3>(2, Vec3(0.0f));
};

}  // namespace rb
