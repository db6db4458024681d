#pragma once
// Keeps a mission's music going, quietly, while a start, pause, win or lose
// screen holds the listener volume at 0: on the music player, whose source
// ignores the listener volume (IgnoreListenerVolume), it eases the source
// down to a bed of kBedShare of its own volume whenever the mission is not
// being played, and back up when play resumes. It moves in real time, since
// those screens stop the game's clock.

#include "platform/core/Component.h"

namespace rb {

class AudioSource;

class MusicBed : public Component {
 public:
  static constexpr float kBedShare = 0.35f;
  static constexpr float kEaseSeconds = 0.5f;  // from full to bed, or back

  void Awake() override;
  void Update() override;

 private:
  Ref<AudioSource> music_;
  float fullVolume_ = 1.0f;
};

}  // namespace rb
