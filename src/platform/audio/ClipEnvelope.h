#pragma once
// Internal to the audio module: a clip's loudness over time, as the peak of
// each short block of samples, so the master stage can tell how loud a voice
// will be over the next moments from where it is in its clip.

#include <vector>

#include "platform/audio/AudioClip.h"

namespace rb::audio {

class ClipEnvelope {
 public:
  static constexpr int kBlock = 512;  // samples: about 12 ms at 44.1 kHz

  explicit ClipEnvelope(const AudioClip& clip);

  // The highest peak from sample `from` over the next `count` samples; a
  // looping clip wraps, another one is silent after its end.
  float PeakAhead(long from, long count, bool loop) const;
  long sampleCount() const { return samples_; }
  int sampleRate() const { return rate_; }

 private:
  std::vector<float> peaks_;
  long samples_ = 0;
  int rate_;
};

}  // namespace rb::audio
