#include "menus/OwnSoundGate.h"

#include "missions/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"

namespace rb {

void OwnSoundGate::Awake() {
  AudioPlayer = GetComponent<AudioSource>();
  if (Prefs::GetInt(pref::kSFXPlayerActive) == 1) AudioPlayer->Play();
}

}  // namespace rb
