#pragma once
// The scene build list of the game, in build order. Index 0 is "Boot", which
// hands over to index 1 after its wait; every other scene change goes by name.

#include <vector>

#include "platform/core/SceneManager.h"

namespace rb {

std::vector<SceneDefinition> MakeBuildList();

}  // namespace rb
