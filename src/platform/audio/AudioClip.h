#pragma once
// A sound: mono PCM samples in -1..1 at a sample rate. Shared, immutable data.

#include <memory>
#include <string>
#include <vector>

namespace rb {

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int sampleCount() const { return static_cast<int>(samples_.size()); }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace rb
