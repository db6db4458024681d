/*
 * Keeps the play log in one process-wide list, filled by AudioSource and held to kCapacity as it
 * grows.
 */
#include "platform/audio/AudioRecord.h"

#include <algorithm>

#include "platform/core/BoundedRecord.h"

namespace rb {

namespace {
std::vector<AudioPlay>& Plays() {
  static std::vector<AudioPlay> plays;
  return plays;
}
}  // namespace

const std::vector<AudioPlay>& AudioRecord::plays() { return Plays(); }
void AudioRecord::Clear() { Plays().clear(); }
void AudioRecord::Add(AudioPlay play) { AppendBounded(Plays(), std::move(play), kCapacity); }
// Matches the whole name, and misses plays already dropped for room.
int AudioRecord::Count(std::string_view clip) {
  return static_cast<int>(
      std::count_if(Plays().begin(), Plays().end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

}  // namespace rb
