#pragma once
// Sound gate for a source anywhere in the scene: when loaded, starts
// AudioPlayer if sound effects are on.

#include "platform/core/Component.h"

namespace rb {

class AudioSource;

class SoundGate : public Component {
 public:
  Ref<AudioSource> AudioPlayer;

  void Awake() override;
};

}  // namespace rb
