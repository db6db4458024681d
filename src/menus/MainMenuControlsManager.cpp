/*
 * Keeps the highlight of the chosen control scheme lit. Stored numbers start at 1 and the glow
 * list at 0, so a stored 2 lights element 1.
 */
#include "menus/MainMenuControlsManager.h"

#include "menus/SelectionGlows.h"
#include "missions/PrefKeys.h"
#include "platform/storage/Prefs.h"

namespace rb {

void MainMenuControlsManager::Awake() {
  // A stored 0 becomes -1, an index with no highlight.
  CurrentControls = Prefs::GetInt(pref::kTruckController) - 1;
  EnableGlow(SelectionGlow, CurrentControls);
}

void MainMenuControlsManager::CheckPreferences() { EnableGlow(SelectionGlow, CurrentControls); }

void MainMenuControlsManager::DeactivateAllPreferences() { DisableAllGlows(SelectionGlow); }

void MainMenuControlsManager::SelectController(int i) {
  Prefs::SetInt(pref::kTruckController, i);
  DeactivateAllPreferences();
  // CurrentControls keeps the scheme stored at load on purpose.
  EnableGlow(SelectionGlow, i - 1);
}

}  // namespace rb
