/*
 * Serves target lists by tag; a request marks its list, and Update rescans just the marked ones.
 */
#include "weapons/TargetFinder.h"

namespace rb {

TargetCollector* TargetFinder::FindTargetTag(std::string_view tag) {
  auto found = TargetList.find(tag);
  if (found != TargetList.end()) {
    found->second.IsActive = true;
    return &found->second;
  }
  std::string key(tag);
  // Filled but left unmarked: Update rescans it only after another request.
  TargetList[key].SetTarget(scene(), key);
  return nullptr;
}

void TargetFinder::Update() {
  int refreshed = 0;
  for (auto& [tag, collector] : TargetList) {
    if (!collector.IsActive) continue;
    collector.SetTarget(scene(), tag);
    collector.IsActive = false;
    ++refreshed;
  }
  if (refreshed > TargetTypeCount) TargetTypeCount = refreshed;
}

}  // namespace rb
