/*
 * Plays the assigned source once at load; AudioPlayer must be set by then.
 */
#include "menus/SoundGate.h"

#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"

namespace rb {

void SoundGate::Awake() {
  if (SoundEffectsOn()) AudioPlayer->Play();
}

}  // namespace rb
