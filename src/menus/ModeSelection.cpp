/*
 * Stores the picked mode, then starts loading the scene that belongs to it. SelectMode, Next and
 * BackFromModes all leave through the Loading coroutine.
 */
#include "menus/ModeSelection.h"

#include "menus/SceneHandOver.h"
#include "missions/PrefKeys.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"

namespace rb {

void ModeSelection::Awake() { Analytics::ProgressionEvent("Start", "Mode Selection"); }

void ModeSelection::SelectMode(int i) {
  // Written before Next() runs, because Next() reads the choice back from the preferences instead
  // of taking i.
  Prefs::SetInt(pref::kSelectedMode, i);
  Next();
}

void ModeSelection::Next() {
  // Acts on what is stored; an unknown mode keeps the player on this screen.
  switch (Prefs::GetInt(pref::kSelectedMode)) {
    case 1: StartCoroutine(Loading("LevelSelection")); break;
    case 2: StartCoroutine(Loading("GamePlay")); break;
    default: break;
  }
}

void ModeSelection::BackFromModes() { StartCoroutine(Loading("MainMenu")); }

// LevelName is taken by value, so the coroutine holds its own copy of the string.
Routine ModeSelection::Loading(std::string LevelName) {
  asyncLevelLoad = BeginSceneHandOver(LoadingDialog, IsLoading, LevelName);
  co_await UntilLoaded(asyncLevelLoad);
}

}  // namespace rb
