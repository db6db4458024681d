#pragma once
// Internal to the audio module: what the open OpenAL device holds, shared by
// the device (AudioDevice.cpp: opening, closing, clip buffers) and its voices
// (AudioVoices.cpp: voices, the groups' limits, the master stage).

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioVoices.h"
#include "platform/audio/ClipEnvelope.h"
#include "platform/audio/MasterLimiter.h"

namespace rb::audio {

struct BufferEntry {
  std::weak_ptr<const AudioClip> clip;
  ALuint buffer = 0;
  std::shared_ptr<const ClipEnvelope> envelope;
};

struct VoiceEntry {
  ALuint source = 0;  // 0 while parked
  ALuint buffer = 0;
  const AudioClip* clip = nullptr;  // identity only: which clip it plays
  std::shared_ptr<const ClipEnvelope> envelope;
  VoiceParams params;
  // Its peak in each channel over the next moments, at master gain 1, and
  // the louder of the two (what decides who gives way).
  float left = 0.0f, right = 0.0f, estimate = 0.0f;
  bool fading = false;  // given way: silenced, stopped at the next mix update
  bool parked = false;  // a loop that gave way: no device source, may come back
  long parkedAt = 0;    // sample it was at when parked
};

// Where the listener is and which way is its right, for the master stage.
struct Ear {
  Vec3 position{0.0f};
  Vec3 right{1.0f, 0.0f, 0.0f};
};

struct DeviceState {
  AudioBackend backend = AudioBackend::Auto;
  bool attempted = false;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool floatFormat = false;
  std::string name = "null";
  std::unordered_map<const AudioClip*, BufferEntry> buffers;
  std::map<uint32_t, VoiceEntry> voices;  // by id, so oldest first
  std::vector<ALuint> idleSources;
  uint32_t nextVoice = 1;
  Ear ear;
  MasterLimiter master{AudioMix::kCeiling, AudioMix::kRecoverySeconds};
};

DeviceState& Device();

// The clip's buffer on the device (made on first use) and its envelope; 0
// when the device cannot take it.
ALuint BufferFor(const AudioClipPtr& clip, std::shared_ptr<const ClipEnvelope>& envelope);

// Our world is left-handed with +Z forward; OpenAL's is right-handed.
inline void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Stops every voice and forgets them (the device is closing).
void DropVoices();

}  // namespace rb::audio
