#pragma once
// The gameplay scene "GamePlay": the city, the player's bus, the level
// definitions of data/levels.json under the game manager's Levels parent, the
// free-mode points and enemy list, the play-area and water hazards, and the HUD
// and screens the game manager shows (objects named after the fields that hold
// them, buttons after the operation they call).
//
// A level file that does not load, or a chosen level it does not define, stops
// the mission before it starts: the scene then shows the one-line reason and a
// button back to the main menu, and builds no game manager.

#include <string>

#include "platform/core/Scene.h"
#include "scenes/city/LevelFile.h"

namespace rb {

// Reads the level file (LevelFilePath) and the stored mode and level.
void BuildGamePlay(Scene& scene);
// The same from a level file already loaded (tests, other data folders).
void BuildGamePlayFrom(Scene& scene, const LevelFile& file);
// Why this file cannot start the mission for the stored mode and level, or "".
std::string MissionStartProblem(const LevelFile& file, int selectedMode, int currentLevel);
// The screen shown instead of a mission that cannot start.
void BuildMissionError(Scene& scene, const std::string& message);

}  // namespace rb
