#pragma once
// The target finder: per tag, the list of scene objects that carry it. A tag's
// first request builds its list and answers none (the caller skips the tag
// this time); later requests answer the list as of the last refresh and mark
// it, and once per frame the finder refreshes every marked list.

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "weapons/TargetCollector.h"

namespace rb {

class TargetFinder : public Component {
 public:
  std::map<std::string, TargetCollector, std::less<>> TargetList;
  int TargetTypeCount = 0;  // the most lists refreshed in one frame

  TargetCollector* FindTargetTag(std::string_view tag);
  void ClearTarget() { TargetList = {}; }

  void Update() override;
};

}  // namespace rb
