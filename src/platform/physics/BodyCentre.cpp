/*
 * Merges collider world bounds into one box and measures points against such boxes, reading both
 * through Collider::GetWorldBounds.
 */
#include "platform/physics/BodyCentre.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace rb {

Vec3 BodyCentre(const GameObject& target) {
  bool found = false;
  Vec3 lo(0.0f), hi(0.0f);
  target.ForEachComponentInChildren<Collider>([&](const Collider& c) {
    if (c.isTrigger() || !c.isActiveAndEnabled()) return;
    Vec3 min, max;
    c.GetWorldBounds(min, max);
    // The first collider replaces the zero start values, since merging with them would stretch the
    // box to the world origin.
    lo = found ? glm::min(lo, min) : min;
    hi = found ? glm::max(hi, max) : max;
    found = true;
  });
  return found ? (lo + hi) * 0.5f : target.transform().position();
}

float DistanceToBounds(const Collider& collider, const Vec3& point) {
  Vec3 min, max;
  collider.GetWorldBounds(min, max);
  return Distance(point, glm::clamp(point, min, max));
}

}  // namespace rb
