/*
 * Brings the highlight and the renderer in line with the stored quality level, at load and on each
 * choice.
 */
#include "menus/MainMenuGraphicsManager.h"

#include "menus/SelectionGlows.h"
#include "missions/PrefKeys.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Prefs.h"

namespace rb {

void MainMenuGraphicsManager::Awake() {
  CurrentSelectedIndex = Prefs::GetInt(pref::kGraphicsQuality) - 1;
  CheckPreference();
  // Adding 1 undoes the shift to a list index: a stored 3 is index 2 and is applied as 3, while a
  // stored 0 comes back as 0 and is ignored.
  ApplyToRenderer(CurrentSelectedIndex + 1);
}

void MainMenuGraphicsManager::CheckPreference() { EnableGlow(SelectionGlow, CurrentSelectedIndex); }

void MainMenuGraphicsManager::DeactivateAllPreferenceSelection() { DisableAllGlows(SelectionGlow); }

void MainMenuGraphicsManager::SelectGraphicsQuality(int i) {
  Prefs::SetInt(pref::kGraphicsQuality, i);
  DeactivateAllPreferenceSelection();
  EnableGlow(SelectionGlow, i - 1);
  ApplyToRenderer(i);
}

void MainMenuGraphicsManager::ApplyToRenderer(int level) {
  if (level < 1 || level > kLevels) return;
  RenderSettings::current().ApplyQualityLevel(level);
}

}  // namespace rb
