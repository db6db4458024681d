/*
 * Registers the game's recipes with the SoundBank before passing any request on to it.
 */
#include "sounds/GameSounds.h"

#include <mutex>

namespace rb::sounds {

void AddGameSounds() {
  static std::once_flag added;
  // Threads arriving during the first call wait here until both tables are added.
  std::call_once(added, [] {
    SoundBank::AddRecipes(EffectRecipes());
    SoundBank::AddRecipes(MusicRecipes());
  });
}

AudioClipPtr Get(std::string_view name) {
  AddGameSounds();
  return SoundBank::Get(name);
}

void Preload() {
  AddGameSounds();
  SoundBank::Preload();
}

std::vector<std::string> Names() {
  AddGameSounds();
  return SoundBank::Names();
}

}  // namespace rb::sounds
