#pragma once
// Sound gate: when loaded, starts the audio source on its own object if sound
// effects are on. The source must not start by itself (playOnAwake off).

#include "platform/core/Component.h"

namespace rb {

class AudioSource;

class OwnSoundGate : public Component {
 public:
  void Awake() override;

 private:
  Ref<AudioSource> AudioPlayer;
};

}  // namespace rb
