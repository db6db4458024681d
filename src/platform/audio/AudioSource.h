#pragma once
// A sound emitter on an object. Its gain is volume x the global listener volume
// (AudioListener::volume), or just volume when ignoreListenerVolume is set; mute
// silences it. spatialBlend 0 plays it flat, 1 places it at the object's world
// position (>= 0.5 counts as placed). An enabled source with playOnAwake starts
// its clip each time it is activated; disabling it stops everything it plays.
// Play and PlayOneShot on a disabled or inactive source do nothing.

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/Component.h"

namespace rb {

namespace audio {
struct VoiceParams;
}

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Scene data; changes reach a playing sound within the frame.
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  bool ignoreListenerVolume = false;
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;                // full gain inside this distance
  float maxDistance = 500.0f;              // no further attenuation beyond this
  AudioGroup group = AudioGroup::Effects;  // where it sums in the mix (AudioMix.h)

  // Starts `clip` from its beginning (restarts it when already playing).
  void Play();
  // Plays a clip once on top of whatever plays, at volume x volumeScale, with the
  // pitch the source has at this moment.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // Stops `clip` (one-shots run to their end, as they do when the clip changes).
  void Stop();
  // The main clip is sounding (one-shots do not count).
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const;

  // volume x listener volume (unless ignored), 0 when muted.
  float EffectiveGain() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // Audio system internals.
  struct Voice {
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    float pitch = 1.0f;  // one-shots keep their start pitch
    bool loop = false;
    bool oneShot = false;
    double position = 0.0;  // seconds of clip time played
    uint32_t backend = 0;   // device voice id, 0 = none
    bool waiting = false;   // its clip is still being made: not begun yet
  };
  const std::vector<Voice>& voices() const { return voices_; }
  // Moves the voices on by real (unscaled) time: sounds ignore the time scale.
  void AdvanceVoices(float realDeltaSeconds);

 private:
  void StopVoices(bool keepOneShots);
  void StartVoice(Voice voice);
  void StartWaitingVoices();
  void SyncVoice(Voice& voice);
  audio::VoiceParams ParamsOf(const Voice& voice) const;
  std::vector<Voice> voices_;
};

}  // namespace rb
