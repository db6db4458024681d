#pragma once
// The scene build list of the game, in build order. Index 0 is "Boot", which
// hands over to index 1 after its wait; every other scene change goes by name.

#include <vector>

#include "platform/core/SceneManager.h"

namespace rb {

std::vector<SceneDefinition> MakeBuildList();

// The honest stand-in for a scene that is not built yet: it names the scene
// and offers a way back to the main menu.
SceneDefinition PlaceholderScene(const char* name);

}  // namespace rb
