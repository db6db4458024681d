#pragma once
// The shipped gameplay scene, loaded the way the level screen leaves it: the
// mode and level written to the preference store, then the scene built from
// the game's build list and data/levels.json. Install the stores first.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "scenes/BuildList.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/LevelFile.h"

namespace rb::test {

// The mission's game manager, or null when the scene did not load or shows
// the mission-error screen instead of a mission.
inline GameManager* LoadShippedGamePlay(Engine& engine, int mode, int level = 1) {
  engine.scenes().SetBuildList(MakeBuildList());
  Prefs::SetInt("SelectedMode", mode);
  Prefs::SetInt("CurrentLevel", level);
  if (!engine.scenes().LoadImmediately(engine.scenes().IndexOf("GamePlay"))) return nullptr;
  return GameManager::instance;
}

// The shipped level file (its city and its levels); empty, with a failed
// expectation, when it does not load.
inline LevelFile ShippedLevelFile() {
  std::string error;
  auto file = LoadLevelFile(DefaultLevelFilePath(), error);
  EXPECT_TRUE(file) << error;
  return file ? *file : LevelFile{};
}

// A level of a test's own: the player's vehicle (the bus unless the caller
// names one) at `start` with `health`, five minutes, and `stages` in order.
inline LevelDefinition TestLevel(Pose start, int health, std::vector<StageDefinition> stages) {
  LevelDefinition level;
  level.number = 1;
  level.LevelStartingText = "Test";
  level.TimeToComplete = 300;
  level.PlayerHealth = health;
  level.PlayerSpawnPoint = start;
  level.stages = std::move(stages);
  level.NumberOfCheckpoints = static_cast<int>(level.stages.size());
  return level;
}

// `level` loaded as the only level of the shipped city, the way the level
// screen leaves it (career, level 1); its start screen is up.
inline void LoadTestLevel(Engine& engine, const LevelDefinition& level) {
  LevelFile file = ShippedLevelFile();
  file.levels = {level};
  Prefs::SetInt("SelectedMode", 1);
  Prefs::SetInt("CurrentLevel", 1);
  engine.scenes().LoadImmediately("GamePlay", [&](Scene& s) { BuildGamePlayFrom(s, file); });
}

// Presses OK on the mission's start screen.
inline void PressStartOk(Engine& engine) {
  engine.activeScene()->Find("LevelStartScreen/OkayLevelStart")->GetComponent<Button>()->Click();
}

}  // namespace rb::test
