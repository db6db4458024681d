/*
 * Holds and searches the objects of one tag. SetTarget refills the list and Nearest scans it,
 * skipping entries that have gone since the refill.
 */
#include "weapons/TargetCollector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace rb {

void TargetCollector::SetTarget(Scene& scene, const std::string& tag) {
  Targets.clear();  // keeps its room: a steady refresh allocates nothing
  scene.ForEachWithTag(tag, [this](GameObject& go) { Targets.emplace_back(go); });
}

GameObject* TargetCollector::Nearest(const Vec3& from, float range,
                                     const std::function<bool(const Vec3&)>& accept) const {
  GameObject* nearest = nullptr;
  float best = range;
  for (const Ref<GameObject>& candidate : Targets) {
    GameObject* t = candidate.get();
    if (!t) continue;
    Vec3 at = t->transform().position();
    float distance = Distance(at, from);
    // best starts at range, so one comparison covers both limits, and accept is asked only about
    // candidates closer than the best so far.
    if (distance >= best || !accept(at)) continue;
    best = distance;
    nearest = t;
  }
  return nearest;
}

}  // namespace rb
