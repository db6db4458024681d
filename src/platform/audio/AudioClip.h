#pragma once
// A sound: mono PCM samples in -1..1 at a sample rate. Shared and immutable
// once made. A clip may be handed out while a worker thread is still making
// its samples (the sound bank does this, so no frame waits for synthesis):
// ready() says whether they are there; samples() and the queries built on it
// wait for them.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rb {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);
  // A clip whose samples are still being made; Fill() gives them, once.
  AudioClip(std::string name, int sampleRate);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  const std::vector<float>& samples() const;
  int sampleCount() const { return static_cast<int>(samples().size()); }
  float length() const { return static_cast<float>(samples().size()) / static_cast<float>(sampleRate_); }

  // For whoever made the clip pending: the samples, from any thread.
  void Fill(std::vector<float> samples);

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  std::atomic<bool> ready_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable filled_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rb
