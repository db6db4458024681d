#pragma once
// The objects of the scene that carry one tag, as the target finder saw them at
// its last refresh. IsActive asks the finder to refresh it in the next frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;
class Scene;

class TargetCollector {
 public:
  std::vector<Ref<GameObject>> Targets;
  bool IsActive = false;

  // Refills the list with the active objects of the scene that carry the tag.
  void SetTarget(Scene& scene, const std::string& tag);

  // The nearest listed object less than `range` from `from` whose position
  // `accept` takes, or null. Of objects at the same distance the first listed
  // wins.
  GameObject* Nearest(const Vec3& from, float range, const std::function<bool(const Vec3&)>& accept) const;
};

}  // namespace rb
