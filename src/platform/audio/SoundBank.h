#pragma once
// Clips synthesised in code, cached by name for the process. The game hands
// the bank its recipes (AddRecipes), each a function that makes one clip's
// samples (mono, kSampleRate) from nothing; the bank names no sound itself.
//
// The recipes run on worker threads, side by side (they may share only
// read-only tables), starting at the first request or StartBuilding (the app
// starts it before its first scene); a recipe added later starts at once.
// Get never waits: it hands out the clip at once, which may still be in the
// making (AudioClip::ready). A source asked to play a clip that is not ready
// yet starts it once it is.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rb {

struct SoundRecipe {
  const char* name;
  std::vector<float> (*make)();
};

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  // Adds recipes; a name the bank has already keeps its first recipe.
  static void AddRecipes(const std::vector<SoundRecipe>& recipes);
  // Starts making every clip in the background, if that has not begun.
  static void StartBuilding();
  // The clip of that name, made or in the making; null for unknown names.
  static AudioClipPtr Get(std::string_view name);
  // Waits until every clip is made (runs that must not start a sound late).
  static void Preload();
  // A fresh copy of the clip, made now on the calling thread and not kept.
  static AudioClipPtr Build(std::string_view name);
  // The names of the recipes, in the order they were added.
  static std::vector<std::string> Names();
};

}  // namespace rb
