#pragma once
// Builders of the front-end scenes: "MainMenu", "ModeSelection" and
// "LevelSelection". The build list plugs them in by these names. Widgets are
// named after the fields that hold them, buttons after the operation they call
// with its argument appended ("PlayButton", "SelectMode1",
// "TaskButtonPress2"), so scripts and the autopilot can click them by name.

#include <initializer_list>
#include <string>

#include "missions/PrefKeys.h"
#include "platform/core/Scene.h"

namespace rb {

// Level buttons on the level screen, one per mission.
inline constexpr int kLevelButtonCount = pref::kLastLevel;

void BuildMainMenu(Scene& scene);
void BuildModeSelection(Scene& scene);
void BuildLevelSelection(Scene& scene);

class AudioSource;
class Button;

// Pieces every front-end screen has, for the other screen builders.
namespace menu_ui {
// A source for button clicks: silent until a screen plays a clip on it.
AudioSource& ClickSource(Scene& scene, const std::string& name);
// Music for the screens after the main menu, gated by the music setting.
void GatedMenuMusic(Scene& scene);
// The back key of a screen: clicks the first of these buttons that can be
// clicked, unless the screen is loading.
void BackKey(Scene& scene, const Ref<GameObject>& loadingDialog, const std::vector<Button*>& buttons);
// A round-cornered back button at the top left of a screen.
Button& BackButton(Scene& scene, const std::string& name, Transform& canvas);
}  // namespace menu_ui

}  // namespace rb
