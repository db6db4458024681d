#include "scenes/city/LevelMarks.h"

#include <optional>
#include <vector>

#include "scenes/city/LevelFile.h"

namespace rb {

namespace {

// The level file does not change while the game runs: it is read once (and
// again only if --level-file names another one after the first read).
const std::vector<std::string>& ShippedKeys() {
  static std::string readFrom;
  static std::vector<std::string> keys;
  std::string path = LevelFilePath();
  if (path != readFrom) {
    readFrom = path;
    keys.clear();
    std::string error;
    if (std::optional<LevelFile> file = LoadLevelFile(path, error))
      for (const LevelDefinition& def : file->levels) keys.push_back(def.AccomplishmentKey);
  }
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
