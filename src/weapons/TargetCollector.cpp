#include "weapons/TargetCollector.h"

#include "platform/core/Scene.h"

namespace rb {

void TargetCollector::SetTarget(Scene& scene, const std::string& tag) {
  Targets.clear();
  for (GameObject* go : scene.FindGameObjectsWithTag(tag)) Targets.emplace_back(go);
}

}  // namespace rb
