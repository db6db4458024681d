#pragma once
// Builders of the front-end scenes: "MainMenu", "ModeSelection" and
// "LevelSelection". The build list plugs them in by these names. Widgets are
// named after the fields that hold them, buttons after the operation they call
// with its argument appended ("PlayButton", "SelectMode1",
// "TaskButtonPress2"), so scripts and the autopilot can click them by name.

#include "missions/PrefKeys.h"
#include "platform/core/Scene.h"

namespace rb {

// Level buttons on the level screen, one per mission.
inline constexpr int kLevelButtonCount = pref::kLastLevel;

void BuildMainMenu(Scene& scene);
void BuildModeSelection(Scene& scene);
void BuildLevelSelection(Scene& scene);

}  // namespace rb
