#include "platform/audio/AudioMix.h"

#include "platform/audio/AudioDeviceState.h"

namespace rb {

// Effects carry the game; the music is a bed under them, and a click is
// heard without standing out.
float AudioMix::GroupGain(AudioGroup group) {
  switch (group) {
    case AudioGroup::Effects: return 1.0f;
    case AudioGroup::Music: return 0.55f;
    case AudioGroup::Interface: return 0.8f;
  }
  return 1.0f;
}

float AudioMix::MasterGain() { return audio::Device().master.gain(); }

int AudioMix::VoicesSounding(AudioGroup group) {
  int n = 0;
  for (const auto& [id, v] : audio::Device().voices) n += !v.fading && !v.parked && v.params.group == group;
  return n;
}

}  // namespace rb
