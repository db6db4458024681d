/*
 * Plays the source on its own object at load when the stored sound-effects preference is exactly
 * 1.
 */
#include "menus/SfxCheck.h"

#include "missions/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"

namespace rb {

void SfxCheck::Awake() {
  AudioPlayer = GetComponent<AudioSource>();
  if (Prefs::GetInt(pref::kSFXPlayerActive) == 1) AudioPlayer->Play();
}

}  // namespace rb
