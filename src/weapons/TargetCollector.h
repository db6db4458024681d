#pragma once
// The objects of the scene that carry one tag, as the target finder saw them at
// its last refresh. IsActive asks the finder to refresh it in the next frame.

#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace rb {

class GameObject;
class Scene;

class TargetCollector {
 public:
  std::vector<Ref<GameObject>> Targets;
  bool IsActive = false;

  // Refills the list with the active objects of the scene that carry the tag.
  void SetTarget(Scene& scene, const std::string& tag);
};

}  // namespace rb
