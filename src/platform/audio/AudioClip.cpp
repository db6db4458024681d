/*
 * Holds a clip's samples, given at once or filled in later, possibly by another thread. Readers
 * wait in samples until ready_ is set, which happens after the samples are in place.
 */
#include "platform/audio/AudioClip.h"

namespace rb {

namespace {
constexpr int kDefaultRate = 44100;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultRate) {
  ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultRate) {}

const std::vector<float>& AudioClip::samples() const {
  if (!ready()) {
    std::unique_lock lock(mutex_);
    // Testing ready under the mutex means a Fill just before the wait is not missed.
    filled_.wait(lock, [this] { return ready(); });
  }
  return samples_;
}

void AudioClip::Fill(std::vector<float> samples) {
  {
    std::lock_guard lock(mutex_);
    // The first Fill wins, so references already handed out by samples stay valid.
    if (ready()) return;
    samples_ = std::move(samples);
    ready_.store(true, std::memory_order_release);
  }
  filled_.notify_all();
}

}  // namespace rb
