/*
 * Holds the process-wide listener volume and the enabled listeners in the order they were enabled,
 * so the active one is the last entry and disabling it hands over to the one before.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace rb {

namespace {
float gVolume = 1.0f;
std::vector<Ref<AudioListener>>& Listeners() {
  static std::vector<Ref<AudioListener>> list;
  return list;
}
}  // namespace

float AudioListener::volume() { return gVolume; }
void AudioListener::SetVolume(float v) { gVolume = std::clamp(v, 0.0f, 1.0f); }

AudioListener* AudioListener::active() {
  auto& list = Listeners();
  // Refs that have gone empty are dropped first, so back() is a live listener.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<AudioListener>& r) { return !r; }), list.end());
  return list.empty() ? nullptr : list.back().get();
}

void AudioListener::OnEnable() { Listeners().emplace_back(this); }

void AudioListener::OnDisable() {
  auto& list = Listeners();
  list.erase(
      std::remove_if(list.begin(), list.end(), [this](const Ref<AudioListener>& r) { return !r || r.get() == this; }),
      list.end());
}

}  // namespace rb
