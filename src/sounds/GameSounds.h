#pragma once
// The game's sounds: effects, engine loops and the two musics, each a recipe
// synthesised in code (SoundEffects.cpp, SoundMusic.cpp) and kept in the
// engine's SoundBank. Game code asks for a sound here, by its name ("Click",
// "MachineGun", "Cannon", "Rocket", "Explosion", "EngineLoop", "RotorLoop",
// "Transformation", "Footstep", "LowHealthWarning", "MenuMusic",
// "MissionMusic"); every call hands the bank the game's recipes first if it
// has not got them yet, so no caller needs to set anything up.
//
// Adding a sound is one function: write it next to the others in
// SoundEffects.cpp (or SoundMusic.cpp) and give it a line in that file's
// table. The bank, its preloading and the tests pick it up from there.
// Recipes run on worker threads, side by side: they may share only read-only
// tables.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace rb::sounds {

using Samples = std::vector<float>;
using Recipe = SoundRecipe;

const std::vector<Recipe>& EffectRecipes();
const std::vector<Recipe>& MusicRecipes();

// Hands the bank the game's recipes (once; later calls do nothing). The game
// does it before the app starts, so the bank starts on them before the first
// scene.
void AddGameSounds();

// The bank's clip of that name (null for a name the game has no sound for).
AudioClipPtr Get(std::string_view name);
// Waits until every sound is made.
void Preload();
// Every sound's name.
std::vector<std::string> Names();

}  // namespace rb::sounds
