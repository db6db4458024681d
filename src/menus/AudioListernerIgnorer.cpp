/*
 * Exempts the audio source on its own object from the listener volume.
 */
#include "menus/AudioListernerIgnorer.h"

#include "platform/audio/AudioSource.h"

namespace rb {

void AudioListernerIgnorer::Awake() {
  AudioPlayer = GetComponent<AudioSource>();
  AudioPlayer->ignoreListenerVolume = true;
}

}  // namespace rb
