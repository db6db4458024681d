#include "scenes/city/LevelMarks.h"

#include <optional>
#include <vector>

#include "scenes/city/LevelFile.h"

namespace rb {

namespace {

// The shipped file does not change while the game runs: it is read once.
const std::vector<std::string>& ShippedKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    std::string error;
    if (std::optional<LevelFile> file = LoadLevelFile(DefaultLevelFilePath(), error))
      for (const LevelDefinition& def : file->levels) out.push_back(def.AccomplishmentKey);
    return out;
  }();
  return keys;
}

}  // namespace

std::string LevelAccomplishmentKey(int levelNumber) {
  const std::vector<std::string>& keys = ShippedKeys();
  if (levelNumber >= 1 && levelNumber <= static_cast<int>(keys.size()) && !keys[levelNumber - 1].empty())
    return keys[levelNumber - 1];
  return DefaultAccomplishmentKey(levelNumber);
}

int ShippedLevelCount() { return static_cast<int>(ShippedKeys().size()); }

}  // namespace rb
