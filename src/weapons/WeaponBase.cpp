/*
 * Matches tags exactly by linear search, so an empty IgnoreTag list lets every object through.
 */
#include "weapons/WeaponBase.h"

#include <algorithm>

namespace rb {

bool TagInList(const std::string& tag, const std::vector<std::string>& tags) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool WeaponBase::DoDamageCheck(const GameObject& object) const { return !TagInList(object.tag(), IgnoreTag); }

}  // namespace rb
