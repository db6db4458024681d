#pragma once
// The districts that stand in a square of the street grid in place of a
// block: the bus depot on the west edge, the harbour on the lake and the
// sports ground in the north-west. Missions start, meet and fight at them;
// each is built in a file of its own. Their open ground is where a level may
// put the bus, a checkpoint or an enemy.

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

namespace rb {

struct CityDistrict {
  std::string name;                    // the root object's name under "City"
  Vec3 centre;                         // the middle of its square
  void (*build)(Transform& district);  // fills the root, which stands at the centre
};

const std::vector<CityDistrict>& CityDistricts();

// Builds the district whose square is centred at `centre` under `city` and
// says whether there was one.
bool BuildDistrict(Scene& scene, Transform& city, const Vec3& centre);

}  // namespace rb
