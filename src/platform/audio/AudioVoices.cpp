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
// ahead or behind, reaches each channel at 0.6 of its gain; as it moves to
// one side, that side's share grows to the whole of it (from about 50
// degrees off centre) and the other side's falls to nothing. These lines lie
// on or above every measured angle, so the estimate never falls short.
constexpr float kCentreShare = 0.6f;
constexpr float kNearSideSlope = 0.75f;
constexpr float kFarSideSlope = 0.72f;

float MixGain(const VoiceParams& p) { return std::max(p.gain, 0.0f) * AudioMix::GroupGain(p.group); }

struct Shares {
  float left, right;
};

// The share of the voice that reaches each channel: OpenAL's inverse
// distance clamped model with a rolloff of 1, times the panning.
Shares PlacementShares(const VoiceParams& p, const Ear& ear) {
  if (!p.spatial) return {kCentreShare, kCentreShare};
  Vec3 to = p.position - ear.position;
  float d = Length(to);
  float side = d > kEpsilon ? Dot(to / d, ear.right) : 0.0f;  // +1 fully right
  float near = std::max(p.minDistance, 0.01f), far = std::max(p.maxDistance, near);
  float distance = near / std::clamp(d, near, far);
  float towards = std::min(1.0f, kCentreShare + kNearSideSlope * std::fabs(side));
  float away = std::max(0.0f, kCentreShare - kFarSideSlope * std::fabs(side));
  return side >= 0.0f ? Shares{distance * away, distance * towards} : Shares{distance * towards, distance * away};
}

// How loud the voice reaches each channel over the next moments (or over
// `ahead` samples of its clip), at master gain 1.
void Reach(VoiceEntry& v, long offset, const Ear& ear, long ahead = 0) {
  v.left = v.right = v.estimate = 0.0f;
  if (!v.envelope) return;
  if (ahead <= 0)
    ahead = std::lround(kLookAheadSeconds * static_cast<float>(v.envelope->sampleRate()) *
                        std::max(v.params.pitch, 1.0f));
  float peak = MixGain(v.params) * v.envelope->PeakAhead(offset, ahead, v.params.loop);
  Shares shares = PlacementShares(v.params, ear);
  v.left = peak * shares.left;
  v.right = peak * shares.right;
  v.estimate = std::max(v.left, v.right);
}

void Silence(VoiceEntry& v) { v.left = v.right = v.estimate = 0.0f; }

// The louder channel's peak over the next moments if every sounding voice
// (and `extra`, about to start) peaked together.
float PeakAhead(const DeviceState& d, const VoiceEntry* extra = nullptr) {
  float left = extra ? extra->left : 0.0f, right = extra ? extra->right : 0.0f;
  for (const auto& [id, v] : d.voices) {
    if (v.parked) continue;
    left += v.left;
    right += v.right;
  }
  return std::max(left, right);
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
// OpenAL ramps it down instead of cutting it mid-wave. A loop is parked
// then rather than dropped: it may come back when there is room.
void GiveWay(VoiceEntry& v) {
  alSourcef(v.source, AL_GAIN, 0.0f);
  v.fading = true;
  Silence(v);
}

bool Sounding(const VoiceEntry& v) { return !v.fading && !v.parked; }

// The voice an effect of this clip would have to displace: none while there
// is room; else the quietest copy of the clip when it has too many copies,
// else the quietest effect.
VoiceEntry* Displaced(DeviceState& d, const AudioClip* clip) {
  int copies = 0, effects = 0;
  VoiceEntry* quietestCopy = nullptr;
  VoiceEntry* quietest = nullptr;
  for (auto& [id, v] : d.voices) {
    if (!Sounding(v) || v.params.group != AudioGroup::Effects) continue;
    ++effects;
    if (!quietest || v.estimate < quietest->estimate) quietest = &v;
    if (v.clip != clip) continue;
    ++copies;
    if (!quietestCopy || v.estimate < quietestCopy->estimate) quietestCopy = &v;
  }
  if (copies >= AudioMix::kMaxCopiesOfAClip) return quietestCopy;
  return effects >= AudioMix::kMaxEffectVoices ? quietest : nullptr;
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

// Starts the voice on a device source, from where it was parked (0 for a
// new one). The master gain comes down before it sounds, never after.
bool Resume(DeviceState& d, VoiceEntry& v) {
  v.source = TakeSource(d);
  if (!v.source) return false;
  alListenerf(AL_GAIN, d.master.Attack(PeakAhead(d, &v)));
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(v.buffer));
  Apply(v.source, v.params);
  if (v.parkedAt > 0 && v.parkedAt < v.envelope->sampleCount()) alSourcei(v.source, AL_SAMPLE_OFFSET, v.parkedAt);
  alSourcePlay(v.source);
  v.parked = false;
  return true;
}

// One parked loop per update comes back: the loudest, when there is room
// for it or it is well above the voice it would displace (the margin keeps
// two loops from trading places every frame).
void ResumeLoudestParked(DeviceState& d) {
  constexpr float kMargin = 2.0f;
  VoiceEntry* loudest = nullptr;
  for (auto& [id, v] : d.voices)
    if (v.parked && (!loudest || v.estimate > loudest->estimate)) loudest = &v;
  if (!loudest || loudest->estimate <= 0.0f) return;
  VoiceEntry* displaced = Displaced(d, loudest->clip);
  if (displaced) {
    if (loudest->estimate <= kMargin * displaced->estimate) return;
    GiveWay(*displaced);
  }
  Resume(d, *loudest);
}

}  // namespace

bool DeviceOpen() { return AudioDevice::Open(); }

uint32_t StartVoice(const AudioClipPtr& clip, const VoiceParams& params) {
  if (!clip || !clip->ready() || clip->samples().empty() || !AudioDevice::Open()) return 0;
  DeviceState& d = Device();
  VoiceEntry v;
  v.buffer = BufferFor(clip, v.envelope);
  if (!v.buffer) return 0;
  v.clip = clip.get();
  v.params = params;
  Reach(v, 0, d.ear);
  if (params.group == AudioGroup::Effects) {
    if (VoiceEntry* displaced = Displaced(d, v.clip)) {
      if (v.estimate <= displaced->estimate) {
        // Quieter than all that sound: a one-shot is not worth starting; a
        // loop waits, parked, for its turn.
        if (!params.loop) return 0;
        v.parked = true;
      } else {
        GiveWay(*displaced);
      }
    }
  }
  if (!v.parked && !Resume(d, v)) return 0;  // out of voices: this one stays silent
  uint32_t id = d.nextVoice++;
  d.voices.emplace(id, std::move(v));
  return id;
}

void UpdateVoice(uint32_t voice, const VoiceParams& params) {
  auto it = Device().voices.find(voice);
  if (it == Device().voices.end()) return;
  VoiceEntry& v = it->second;
  v.params = params;
  if (Sounding(v)) Apply(v.source, params);
}

void StopVoice(uint32_t voice) {
  DeviceState& d = Device();
  auto it = d.voices.find(voice);
  if (it == d.voices.end()) return;
  if (it->second.source) Recycle(d, it->second.source);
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
    if (v.parked) {
      // A parked loop's whole cycle: it may come back anywhere in it.
      Reach(v, 0, d.ear, v.envelope->sampleCount());
      ++it;
      continue;
    }
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
    if (v.fading) {
      Recycle(d, v.source);
      v.source = 0;
      if (!v.params.loop) {
        it = d.voices.erase(it);
        continue;
      }
      v.fading = false;
      v.parked = true;
      v.parkedAt = offset;
      ++it;
      continue;
    }
    if (state == AL_PLAYING)
      Reach(v, offset, d.ear);
    else
      Silence(v);
    ++it;
  }
  ResumeLoudestParked(d);
  alListenerf(AL_GAIN, d.master.Update(PeakAhead(d), realSeconds));
}

void DropVoices() {
  DeviceState& d = Device();
  for (auto& [id, v] : d.voices) {
    if (!v.source) continue;
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  d.voices.clear();
}

}  // namespace rb::audio
