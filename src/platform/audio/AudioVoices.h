#pragma once
// Internal to the audio module: the voices of the output device, and the mix
// they sum in (groups, voice limits, the master stage: AudioMix.h). Every call
// is harmless on the null device (StartVoice returns 0 there).

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMix.h"
#include "platform/math/Math.h"

namespace rb::audio {

struct VoiceParams {
  float gain = 1.0f;  // the source's: volume x listener volume; the group's gain comes on top
  float pitch = 1.0f;
  bool loop = false;
  bool spatial = false;
  Vec3 position{0.0f};
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioGroup group = AudioGroup::Effects;
};

// A voice playing the clip from its start; 0 when nothing can be heard (no
// device, or an effect quieter than every one that already sounds while the
// mix is full).
uint32_t StartVoice(const AudioClipPtr& clip, const VoiceParams& params);
void UpdateVoice(uint32_t voice, const VoiceParams& params);
void StopVoice(uint32_t voice);
// The listener in world space (left-handed, +Z forward).
void SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up);
// Once per frame, after the pose: voices that gave way are stopped, and the
// master stage looks at what every voice will play next.
void UpdateMix(float realSeconds);
// True when a real device is open (the pose and gains are worth syncing).
bool DeviceOpen();

}  // namespace rb::audio
