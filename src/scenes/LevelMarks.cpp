#include "scenes/LevelMarks.h"

#include <optional>
#include <vector>

#include "scenes/LevelFile.h"

namespace rb {

std::string LevelAccomplishmentKey(int levelNumber) {
  // The shipped file does not change while the game runs: read it once.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    std::string error;
    if (std::optional<LevelFile> file = LoadLevelFile(DefaultLevelFilePath(), error))
      for (const LevelDefinition& def : file->levels) out.push_back(def.AccomplishmentKey);
    return out;
  }();
  if (levelNumber >= 1 && levelNumber <= static_cast<int>(keys.size()) && !keys[levelNumber - 1].empty())
    return keys[levelNumber - 1];
  return DefaultAccomplishmentKey(levelNumber);
}

}  // namespace rb
