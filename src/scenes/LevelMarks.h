#pragma once
// The preference key that holds a level's accomplishment marks, as the shipped
// level file names it (the default "Level<n>Accomplishment" for a level the
// file does not list, or when the file does not load).

#include <string>

namespace rb {

std::string LevelAccomplishmentKey(int levelNumber);

}  // namespace rb
