#pragma once
// What the level screen needs of the shipped level file: the preference key
// that holds a level's accomplishment marks, as the file names it (the
// default "Level<n>Accomplishment" for a level the file does not list, or
// when the file does not load), and how many levels there are to play.

#include <string>

namespace rb {

std::string LevelAccomplishmentKey(int levelNumber);

// How many levels the shipped level file defines; 0 when it does not load.
int ShippedLevelCount();

}  // namespace rb
