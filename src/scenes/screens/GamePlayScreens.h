#pragma once
// The gameplay scene's canvas: the HUD (health and time bars, level number,
// enemies left, free-mode cash, pause button), the message windows, the fader,
// and the level start, pause (with its controls help), win, lose and loading
// screens, wired to the game manager's fields and operations.

#include "platform/core/Scene.h"

namespace rb {

class GameManager;
struct LevelDefinition;

// `level` is the career level being played, null in free mode: its win
// screen shows the level's accomplishment marks. Returns the controls help
// over the pause screen, which the pause keys close (MissionPause).
GameObject& BuildMissionScreens(Scene& scene, GameManager& gm, const LevelDefinition* level);

}  // namespace rb
