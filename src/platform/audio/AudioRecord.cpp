#include "platform/audio/AudioRecord.h"

#include <algorithm>

namespace rb {

namespace {
std::vector<AudioPlay>& Plays() {
  static std::vector<AudioPlay> plays;
  return plays;
}
}  // namespace

const std::vector<AudioPlay>& AudioRecord::plays() { return Plays(); }
void AudioRecord::Clear() { Plays().clear(); }
void AudioRecord::Add(AudioPlay play) {
  auto& plays = Plays();
  // Dropping the oldest quarter at once keeps the cost of a play constant on average.
  if (plays.size() >= kCapacity) plays.erase(plays.begin(), plays.begin() + static_cast<long>(kCapacity / 4));
  plays.push_back(std::move(play));
}
int AudioRecord::Count(std::string_view clip) {
  return static_cast<int>(std::count_if(Plays().begin(), Plays().end(),
                                        [&](const AudioPlay& p) { return p.clip == clip; }));
}

}  // namespace rb
