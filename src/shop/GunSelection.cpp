/*
 * Swaps the bus previews with their captions, and leaves for the mission or the mode screen
 * through a loading coroutine.
 */
#include "shop/GunSelection.h"

#include "menus/SceneHandOver.h"
#include "missions/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"

namespace rb {

void GunSelection::Awake() {
  AudioListener::SetVolume(1.0f);
  ShowCash();
}

void GunSelection::ShowItem(int from, int to) {
  // Variants count from 1, elements from 0: going from 1 to 9 hides element 0 and shows element 8.
  // Hiding first keeps the preview visible when both numbers are equal.
  Guns[static_cast<size_t>(from - 1)]->SetActive(false);
  Guns[static_cast<size_t>(to - 1)]->SetActive(true);
  if (GunNames.size() >= static_cast<size_t>(kVariants)) {
    GunNames[static_cast<size_t>(from - 1)]->SetActive(false);
    GunNames[static_cast<size_t>(to - 1)]->SetActive(true);
  }
}

void GunSelection::OnForward() {
  // PreferenceColorChanger reads this key when the bus body wakes, so it is stored before loading
  // starts.
  Prefs::SetInt(pref::kCurrentBus, CurrentIndex);
  StartCoroutine(Loading("GamePlay"));
  PlayClickSound();
}

void GunSelection::Back() {
  StartCoroutine(Loading("ModeSelection"));
  PlayClickSound();
}

void GunSelection::PlayClickSound() { PlayClickIfSoundOn(AudioPlayer.get(), ClickSound); }

}  // namespace rb
