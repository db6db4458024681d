#pragma once
// The game's sounds, synthesised in code and cached by name for the process:
//   "Click", "MachineGun", "Cannon", "Rocket", "Explosion", "EngineLoop",
//   "RotorLoop", "Transformation", "Footstep", "MenuMusic", "MissionMusic",
//   "LowHealthWarning".
// Loops ("EngineLoop", "RotorLoop", the two musics) end where they begin.
//
// The whole bank is made on worker threads, starting at the first request
// (the app starts it before its first scene), and Get never waits: it hands
// out the clip at once, which may still be in the making (AudioClip::ready).
// A source asked to play a clip that is not ready yet starts it once it is.
// The effects take a few milliseconds; the musics a couple of hundred.
// To add a sound, see SoundRecipes.h.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rb {

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  // Starts making every clip in the background, if that has not begun.
  static void StartBuilding();
  // The clip of that name, made or in the making; null for unknown names.
  static AudioClipPtr Get(std::string_view name);
  // Waits until every clip is made (runs that must not start a sound late).
  static void Preload();
  // A fresh copy of the clip, made now on the calling thread and not kept.
  static AudioClipPtr Build(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace rb
