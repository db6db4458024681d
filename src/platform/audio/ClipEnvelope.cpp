/*
 * Reduces a clip to one absolute peak per block, so that looking ahead scans a few blocks instead
 * of many samples.
 */
#include "platform/audio/ClipEnvelope.h"

#include <algorithm>
#include <cmath>

namespace rb::audio {

ClipEnvelope::ClipEnvelope(const AudioClip& clip) : rate_(clip.sampleRate()) {
  const std::vector<float>& s = clip.samples();
  samples_ = static_cast<long>(s.size());
  // Rounds up so that a partial last block counts: 513 samples give 2 blocks.
  peaks_.assign((s.size() + kBlock - 1) / kBlock, 0.0f);
  for (size_t i = 0; i < s.size(); ++i) peaks_[i / kBlock] = std::max(peaks_[i / kBlock], std::fabs(s[i]));
}

float ClipEnvelope::PeakAhead(long from, long count, bool loop) const {
  if (peaks_.empty() || count <= 0) return 0.0f;
  const long blocks = static_cast<long>(peaks_.size());
  // Whole blocks are read, so samples just outside the range can raise the result: from 500, count
  // 100 covers blocks 0 and 1.
  long first = std::max(from, 0L) / kBlock;
  long last = (std::max(from, 0L) + count - 1) / kBlock;
  if (loop && last - first + 1 >= blocks) return *std::max_element(peaks_.begin(), peaks_.end());
  float peak = 0.0f;
  for (long b = first; b <= last; ++b) {
    if (b >= blocks && !loop) break;
    peak = std::max(peak, peaks_[static_cast<size_t>(b % blocks)]);
  }
  return peak;
}

}  // namespace rb::audio
