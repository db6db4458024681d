/*
 * Plays the source of its own object once at Awake; the object must carry an AudioSource.
 */
#include "menus/OwnSoundGate.h"

#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"

namespace rb {

void OwnSoundGate::Awake() {
  AudioPlayer = GetComponent<AudioSource>();
  if (SoundEffectsOn()) AudioPlayer->Play();
}

}  // namespace rb
