/*
 * Turns a source's settings into playing voices. Play() and PlayOneShot() go through StartVoice(),
 * which asks the device for a voice and records the play; LateUpdate() then moves the positions on
 * and sends the current settings to the device. The positions kept here, not the device, decide
 * when a sound ends, so timing holds with no output. A backend id of 0 marks a voice the device
 * doesn't have.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecord.h"
#include "platform/audio/AudioVoices.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace rb {

namespace {

double GameTime() { return Engine::HasCurrent() ? Engine::Current().clock().time : 0.0; }

// Once per frame, whichever source gets there first places the ear and lets
// the mix look ahead from there.
void UpdateEarAndMix(Scene& scene) {
  // The engine is compared too, since another engine in the same process can be at the same frame
  // number.
  static const Engine* placedBy = nullptr;
  static long placedFrame = -1;
  Engine* engine = &Engine::Current();
  long frame = engine->clock().frameCount;
  if (frame == placedFrame && engine == placedBy) return;
  placedFrame = frame;
  placedBy = engine;
  const Transform* ear = nullptr;
  if (AudioListener* l = AudioListener::active())
    ear = &l->transform();
  else if (GameObject* cam = scene.FindWithTag("MainCamera"))
    ear = &cam->transform();
  if (ear)
    audio::SetListenerPose(ear->position(), ear->forward(), ear->up());
  else
    audio::SetListenerPose(vec3::zero, vec3::forward, vec3::up);
  // Runs after the pose is set, because the mix's look-ahead is worked out from the ear's
  // position.
  audio::UpdateMix(engine->clock().unscaledDeltaTime);
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  for (Voice& v : voices_) audio::StopVoice(v.backend);
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0.0f;
  float v = std::clamp(volume, 0.0f, 1.0f);
  return ignoreListenerVolume ? v : v * AudioListener::volume();
}

// The main voice follows the source's live pitch and loop; a one-shot keeps its own pitch and
// never loops. Volume 0.8, listener volume 0.5 and scale 0.5 give a gain of 0.2; the group's gain
// is applied later, by the voice code.
audio::VoiceParams AudioSource::ParamsOf(const Voice& v) const {
  audio::VoiceParams p;
  p.gain = EffectiveGain() * v.volumeScale;
  p.pitch = v.oneShot ? v.pitch : pitch;
  p.loop = v.oneShot ? false : loop;
  p.spatial = spatialBlend >= 0.5f;
  p.position = transform().position();
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  p.group = group;
  return p;
}

void AudioSource::SyncVoice(Voice& v) {
  if (v.backend) audio::UpdateVoice(v.backend, ParamsOf(v));
}

void AudioSource::StartVoice(Voice v) {
  audio::VoiceParams p = ParamsOf(v);
  // A clip still being made starts sounding once it is there (LateUpdate).
  v.waiting = !v.clip->ready();
  if (!v.waiting) v.backend = audio::StartVoice(v.clip, p);

  // Recorded whether or not the device gave a voice, and at the time of the call even if the clip
  // is still being made.
  AudioPlay rec;
  rec.clip = v.clip->name();
  rec.source = gameObject().path();
  rec.pitch = v.pitch;
  rec.volume = std::clamp(volume, 0.0f, 1.0f) * v.volumeScale;
  rec.gain = p.gain;
  rec.oneShot = v.oneShot;
  rec.loop = v.loop;
  rec.time = GameTime();
  AudioRecord::Add(std::move(rec));
  voices_.push_back(std::move(v));
}

void AudioSource::StartWaitingVoices() {
  for (Voice& v : voices_) {
    if (!v.waiting || !v.clip->ready()) continue;
    v.waiting = false;
    v.backend = audio::StartVoice(v.clip, ParamsOf(v));
  }
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  // Leaves at most one voice that is not a one-shot, which time() and isPlaying() rely on.
  StopVoices(true);
  Voice v;
  v.clip = clip;
  v.pitch = pitch;
  v.loop = loop;
  StartVoice(std::move(v));
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  Voice v;
  v.clip = oneShot;
  v.volumeScale = std::max(volumeScale, 0.0f);
  v.pitch = pitch;
  v.oneShot = true;
  StartVoice(std::move(v));
}

void AudioSource::Stop() { StopVoices(true); }

void AudioSource::StopVoices(bool keepOneShots) {
  auto gone = std::remove_if(voices_.begin(), voices_.end(), [&](Voice& v) {
    if (keepOneShots && v.oneShot) return false;
    audio::StopVoice(v.backend);
    return true;
  });
  voices_.erase(gone, voices_.end());
}

bool AudioSource::isPlaying() const {
  return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.oneShot; });
}

float AudioSource::time() const {
  for (const Voice& v : voices_)
    if (!v.oneShot) return static_cast<float>(v.position);
  return 0.0f;
}

// At pitch 1.5 a step of 0.02 s adds 0.03 s; a negative pitch counts as 0, so the position stands
// still.
void AudioSource::AdvanceVoices(float dt) {
  auto done = std::remove_if(voices_.begin(), voices_.end(), [&](Voice& v) {
    if (v.waiting) return false;  // it has not begun
    float rate = std::max(v.oneShot ? v.pitch : pitch, 0.0f);
    v.position += static_cast<double>(dt) * rate;
    double length = v.clip->length();
    bool looping = !v.oneShot && loop;
    if (looping) {
      // A zero length would make fmod return NaN. A 2 s loop that reaches 2.01 goes on from 0.01.
      if (length > 0.0) v.position = std::fmod(v.position, length);
      return false;
    }
    if (v.position < length) return false;
    audio::StopVoice(v.backend);
    return true;
  });
  voices_.erase(done, voices_.end());
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopVoices(false); }

void AudioSource::LateUpdate() {
  if (voices_.empty()) return;
  StartWaitingVoices();
  // Comes before the device check so that sounds also run out on the null device.
  AdvanceVoices(Engine::Current().clock().unscaledDeltaTime);
  if (!audio::DeviceOpen()) return;
  UpdateEarAndMix(scene());
  for (Voice& v : voices_) SyncVoice(v);
}

}  // namespace rb
