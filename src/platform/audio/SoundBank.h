#pragma once
// The game's sounds, synthesised in code at start-up and cached by name:
//   "Click", "MachineGun", "Cannon", "Rocket", "Explosion", "EngineLoop",
//   "RotorLoop", "Transformation", "Footstep", "MenuMusic", "MissionMusic",
//   "LowHealthWarning".
// Loops ("EngineLoop", "RotorLoop", the two musics) end where they begin.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rb {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  // The clip of that name, built on first request; null for unknown names.
  static AudioClipPtr Get(std::string_view name);
  // Builds every clip now (start-up, on several threads), so no frame pays
  // for it later.
  static void Preload();
  static const std::vector<std::string>& Names();
};

}  // namespace rb
