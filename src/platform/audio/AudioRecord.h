#pragma once
// What played, for tests and the headless runner: every Play and PlayOneShot that
// sounded (or would have, on the null device), with the clip, the pitch, the
// source volume, the effective gain and the game time. Process-wide. A long
// session keeps the most recent kCapacity plays, so the record cannot grow
// without end.

#include <string>
#include <string_view>
#include <vector>

namespace rb {

struct AudioPlay {
  std::string clip;    // clip name
  std::string source;  // path of the source's object
  float pitch = 1.0f;
  float volume = 1.0f;  // source volume x one-shot volume scale
  float gain = 1.0f;    // what reaches the mix: volume x listener volume unless ignored; 0 muted
  bool oneShot = false;
  bool loop = false;
  double time = 0.0;  // game time (scaled clock) when it started
};

class AudioRecord {
 public:
  static constexpr size_t kCapacity = 20000;
  static const std::vector<AudioPlay>& plays();
  static void Clear();
  static int Count(std::string_view clip);
  static void Add(AudioPlay play);
};

}  // namespace rb
