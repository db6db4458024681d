#pragma once
// The HUD pieces of a mission that read the world as well as the game
// manager: the radar in the top left corner under the health and time bars
// (with the world's water on it), and the feedback of being hit (edge glow, camera
// jolt, sparks, the low-health warning), on the game manager's object.

#include <vector>

#include "platform/core/Scene.h"
#include "scenes/city/LevelFile.h"

namespace rb {

class GameManager;

// `canvas` is the mission's HUD canvas (where the health bar and the enemy
// count are); `water` the pieces of open water the radar shows.
void BuildMissionHud(Scene& scene, GameManager& gm, Transform& canvas, const std::vector<Box>& water);

}  // namespace rb
