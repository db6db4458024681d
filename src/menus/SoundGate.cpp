#include "menus/SoundGate.h"

#include "missions/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Prefs.h"

namespace rb {

void SoundGate::Awake() {
  if (Prefs::GetInt(pref::kSFXPlayerActive) == 1) AudioPlayer->Play();
}

}  // namespace rb
