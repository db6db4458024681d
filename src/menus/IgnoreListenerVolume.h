#pragma once
// Keeps the audio source on its object audible while a pause, win or lose
// screen holds the global listener volume at 0: the source ignores it.

#include "platform/core/Component.h"

namespace rb {

class AudioSource;

class IgnoreListenerVolume : public Component {
 public:
  void Awake() override;

 private:
  Ref<AudioSource> AudioPlayer;
};

}  // namespace rb
