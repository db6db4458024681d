#include "platform/audio/AudioVoices.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDeviceState.h"

namespace rb::audio {

namespace {

// How far ahead of a voice the master stage looks: past the next frame and
// the mixer's next update, so a gain it sets now is in place before the
// loud part is mixed.
constexpr float kLookAheadSeconds = 0.08f;
// OpenAL Soft's stereo panning, measured: a flat source, or one straight
// ahead or behind, reaches each channel at 0.6 of its gain; the louder
// channel's share grows with how far the source lies to the side, to the
// whole of it from about 50 degrees off centre. This line lies on or above
// every measured angle, so the estimate never falls short.
constexpr float kCentreShare = 0.6f;
constexpr float kShareBySide = 0.75f;

float MixGain(const VoiceParams& p) { return std::max(p.gain, 0.0f) * AudioMix::GroupGain(p.group); }

// The share of the voice that reaches its louder channel: OpenAL's inverse
// distance clamped model with a rolloff of 1, times the panning.
float PlacementShare(const VoiceParams& p, const Ear& ear) {
  if (!p.spatial) return kCentreShare;
  Vec3 to = p.position - ear.position;
  float d = Length(to);
  float side = d > kEpsilon ? std::fabs(Dot(to / d, ear.right)) : 0.0f;
  float near = std::max(p.minDistance, 0.01f), far = std::max(p.maxDistance, near);
  return near / std::clamp(d, near, far) * std::min(1.0f, kCentreShare + kShareBySide * side);
}

float Estimate(const VoiceEntry& v, long offset, const Ear& ear) {
  if (!v.envelope) return 0.0f;
  long ahead = std::lround(kLookAheadSeconds * static_cast<float>(v.envelope->sampleRate()) *
                           std::max(v.params.pitch, 1.0f));
  return MixGain(v.params) * PlacementShare(v.params, ear) * v.envelope->PeakAhead(offset, ahead, v.params.loop);
}

float PeakAhead(const DeviceState& d) {
  float sum = 0.0f;
  for (const auto& [id, v] : d.voices) sum += v.estimate;
  return sum;
}

void Apply(ALuint src, const VoiceParams& p) {
  alSourcef(src, AL_GAIN, MixGain(p));
  alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
  alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if (p.spatial) {
    ALfloat pos[3];
    ToAl(p.position, pos);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(src, AL_POSITION, pos);
    alSourcef(src, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.01f));
    alSourcef(src, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
    alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    const ALfloat origin[3] = {0, 0, 0};
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(src, AL_POSITION, origin);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void Recycle(DeviceState& d, ALuint src) {
  alSourceStop(src);
  alSourcei(src, AL_BUFFER, 0);
  d.idleSources.push_back(src);
}

// A voice that gives way is silenced now and stopped at the next update, so
// OpenAL ramps it down instead of cutting it mid-wave.
void GiveWay(VoiceEntry& v) {
  alSourcef(v.source, AL_GAIN, 0.0f);
  v.fading = true;
  v.estimate = 0.0f;
}

// Room for a new effect: the oldest copy of its clip goes when there are too
// many, then the quietest effect when the effects are too many. False when
// the new one is the quietest of all and should not start.
bool MakeRoom(DeviceState& d, const AudioClip* clip, float estimate) {
  int copies = 0, effects = 0;
  VoiceEntry* oldestCopy = nullptr;
  VoiceEntry* quietest = nullptr;
  for (auto& [id, v] : d.voices) {
    if (v.fading || v.params.group != AudioGroup::Effects) continue;
    ++effects;
    if (!quietest || v.estimate < quietest->estimate) quietest = &v;
    if (v.clip != clip) continue;
    ++copies;
    if (!oldestCopy) oldestCopy = &v;  // the map runs oldest first
  }
  if (copies >= AudioMix::kMaxCopiesOfAClip && oldestCopy) {
    GiveWay(*oldestCopy);
    return true;
  }
  if (effects < AudioMix::kMaxEffectVoices || !quietest) return true;
  if (estimate <= quietest->estimate) return false;
  GiveWay(*quietest);
  return true;
}

ALuint TakeSource(DeviceState& d) {
  if (!d.idleSources.empty()) {
    ALuint src = d.idleSources.back();
    d.idleSources.pop_back();
    return src;
  }
  ALuint src = 0;
  alGetError();
  alGenSources(1, &src);
  return alGetError() == AL_NO_ERROR ? src : 0;
}

}  // namespace

bool DeviceOpen() { return AudioDevice::Open(); }

uint32_t StartVoice(const AudioClipPtr& clip, const VoiceParams& params) {
  if (!clip || !clip->ready() || clip->samples().empty() || !AudioDevice::Open()) return 0;
  DeviceState& d = Device();
  VoiceEntry v;
  ALuint buffer = BufferFor(clip, v.envelope);
  if (!buffer) return 0;
  v.clip = clip.get();
  v.params = params;
  v.estimate = Estimate(v, 0, d.ear);
  if (params.group == AudioGroup::Effects && !MakeRoom(d, v.clip, v.estimate)) return 0;
  v.source = TakeSource(d);
  if (!v.source) return 0;  // out of voices: this one stays silent
  // The master gain comes down before the voice starts, never after.
  alListenerf(AL_GAIN, d.master.Attack(PeakAhead(d) + v.estimate));
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  Apply(v.source, params);
  alSourcePlay(v.source);
  uint32_t id = d.nextVoice++;
  d.voices.emplace(id, std::move(v));
  return id;
}

void UpdateVoice(uint32_t voice, const VoiceParams& params) {
  auto it = Device().voices.find(voice);
  if (it == Device().voices.end() || it->second.fading) return;
  it->second.params = params;
  Apply(it->second.source, params);
}

void StopVoice(uint32_t voice) {
  DeviceState& d = Device();
  auto it = d.voices.find(voice);
  if (it == d.voices.end()) return;
  Recycle(d, it->second.source);
  d.voices.erase(it);
}

void SetListenerPose(const Vec3& position, const Vec3& forward, const Vec3& up) {
  DeviceState& d = Device();
  if (!d.device) return;
  d.ear = {position, Normalized(Cross(up, forward))};
  ALfloat pos[3], orient[6];
  ToAl(position, pos);
  ToAl(forward, orient);
  ToAl(up, orient + 3);
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orient);
}

void UpdateMix(float realSeconds) {
  DeviceState& d = Device();
  if (!d.device) return;
  for (auto it = d.voices.begin(); it != d.voices.end();) {
    VoiceEntry& v = it->second;
    if (v.fading) {
      Recycle(d, v.source);
      it = d.voices.erase(it);
      continue;
    }
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    v.estimate = state == AL_PLAYING ? Estimate(v, offset, d.ear) : 0.0f;
    ++it;
  }
  alListenerf(AL_GAIN, d.master.Update(PeakAhead(d), realSeconds));
}

void DropVoices() {
  DeviceState& d = Device();
  for (auto& [id, v] : d.voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  d.voices.clear();
}

}  // namespace rb::audio
