#include "menus/MainMenuAudioManager.h"

#include "missions/PrefKeys.h"
#include "missions/SoundSettings.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Toggle.h"

namespace rb {

namespace {

// A stored switch flips between 1 and 0; any other value is not ours to touch.
void FlipStoredSwitch(const char* key) {
  int value = Prefs::GetInt(key);
  if (value == 1)
    Prefs::SetInt(key, 0);
  else if (value == 0)
    Prefs::SetInt(key, 1);
}

}  // namespace

void MainMenuAudioManager::Awake() { CheckPreferences(); }

void MainMenuAudioManager::CheckPreferences() {
  // Turning an off toggle on raises its notification right here, and the
  // first-pass flag swallows it.
  if (MusicOn()) BGMToggle->SetIsOn(true);
  if (SoundEffectsOn()) SFXToggle->SetIsOn(true);
  // When set-up raised no notification (the setting is off, or the toggle
  // already showed on), there is nothing left to swallow: the player's first
  // tap must change the setting like every other tap, or the switch would
  // show the opposite of what is stored from then on.
  BGMFirstPass = true;
  SFXFirstPass = true;
}

void MainMenuAudioManager::OnBGMToggleChange() {
  if (!BGMFirstPass)
    BGMFirstPass = true;
  else
    FlipStoredSwitch(pref::kBGMPlayerActive);
  MainMenuBGM->SetActive(MusicOn());
}

void MainMenuAudioManager::OnSFXToggleChange() {
  if (!SFXFirstPass)
    SFXFirstPass = true;
  else
    FlipStoredSwitch(pref::kSFXPlayerActive);
}

}  // namespace rb
