#pragma once
// Internal to the audio module: the recipes of the sound bank, each making one
// clip's samples (mono, SoundBank::kSampleRate) from nothing. Recipes run on
// worker threads, side by side: they may share only read-only tables.
//
// Adding a sound is one function: write it next to the others in
// SoundEffects.cpp (or SoundMusic.cpp) and give it a line in that file's
// table. The bank, its preloading and its tests pick it up from there.

#include <vector>

namespace rb::sounds {

using Samples = std::vector<float>;

struct Recipe {
  const char* name;
  Samples (*make)();
};

const std::vector<Recipe>& EffectRecipes();
const std::vector<Recipe>& MusicRecipes();

}  // namespace rb::sounds
