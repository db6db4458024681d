/*
 * Flags the object's audio source at load to ignore the listener volume.
 */
#include "menus/IgnoreListenerVolume.h"

#include "platform/audio/AudioSource.h"

namespace rb {

void IgnoreListenerVolume::Awake() {
  AudioPlayer = GetComponent<AudioSource>();
  AudioPlayer->ignoreListenerVolume = true;
}

}  // namespace rb
