#include "weapons/EffectSound.h"

#include "missions/SoundSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace rb {

namespace {
constexpr float kLowPitch = 0.8f;
constexpr float kHighPitch = 1.2f;
// A blast this near the ear is heard in full; farther off it fades with the
// distance, down to a murmur across the city.
constexpr float kNear = 15.0f;
constexpr float kFar = 400.0f;
}  // namespace

AudioSource* PlayRandomClipAt(const std::vector<AudioClipPtr>& clips, const Vec3& position) {
  if (clips.empty() || !SoundEffectsOn()) return nullptr;
  const AudioClipPtr& clip = clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
  if (!clip) return nullptr;
  GameObject& emitter = CreateGameObject("EffectSound");
  emitter.transform().SetPosition(position);
  auto& source = emitter.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1.0f;
  source.minDistance = kNear;
  source.maxDistance = kFar;
  source.pitch = Random::Range(kLowPitch, kHighPitch);
  source.PlayOneShot(clip);
  // Long enough for the slowest pitch to finish.
  Destroy(emitter, clip->length() / kLowPitch + 0.1f);
  return &source;
}

}  // namespace rb
