// Every shipped level can be won: each wave's enemies, destroyed through their
// own health components, complete the wave, and the bus set down in each
// checkpoint volume completes the stage, until the win screen pays the reward.

#include <gtest/gtest.h>

#include "missions/MissionScene.h"
#include "platform/ui/Text.h"
#include "scenes/BuildList.h"
#include "scenes/city/LevelFile.h"

#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

// Destroys every enemy below the stage; returns how many were hit.
int DestroyEnemiesOf(GameObject& stage) {
  int hit = 0;
  for (auto* health : stage.GetComponentsInChildren<EnemyVehicleHealth>()) {
    health->ReduceEnemyHealth(1e9f);
    ++hit;
  }
  for (auto* robot : stage.GetComponentsInChildren<WalkingRobotHealth>()) {
    robot->ReduceEnemyHealth(1e9f);
    ++hit;
  }
  return hit;
}

TEST(MissionPlaythrough, EveryShippedLevelCanBeWon) {
  std::string error;
  auto file = LoadLevelFile(DefaultLevelFilePath(), error);
  ASSERT_TRUE(file) << error;
  for (const LevelDefinition& def : file->levels) {
    FreshStores stores;
    Engine engine;
    Prefs::SetInt("LevelsUnlocked", def.number);
    ASSERT_NE(LoadShippedGamePlay(engine, 1, def.number), nullptr);
    GameManager& gm = *GameManager::instance;
    gm.OkayLevelStart();
    engine.Step(0.5f);
    for (int s = 0; s < def.NumberOfCheckpoints; ++s) {
      ASSERT_EQ(gm.phase(), MissionPhase::Playing)
          << "level " << def.number << " stage " << s << ": " << gm.loseReason();
      ASSERT_EQ(gm.ActiveLevel->currentCheckpoint(), s) << "level " << def.number;
      GameObject& stage = *gm.ActiveLevel->Checkpoints[static_cast<size_t>(s)];
      const StageDefinition& stageDef = def.stages[static_cast<size_t>(s)];
      if (stageDef.kind == StageKind::Wave) {
        EXPECT_GE(DestroyEnemiesOf(stage), stageDef.kills) << "level " << def.number << " stage " << s;
        engine.Step(0.5f);
      } else {
        // The vehicle in use stopped inside the checkpoint until it is done
        // (passengers take a few seconds to get on or off).
        gm.activePlayer->transform().SetPosition(stageDef.volume.position - Vec3(0.0f, 2.0f, 0.0f));
        for (int i = 0; i < 60 * 10 && gm.ActiveLevel->currentCheckpoint() == s; ++i) engine.Step(1.0f / 60.0f);
        engine.Step(0.5f);
      }
    }
    engine.Step(3.0f);
    EXPECT_EQ(gm.phase(), MissionPhase::Won) << "level " << def.number << ": " << gm.loseReason();
    EXPECT_EQ(Prefs::GetInt("Cash"), def.RewardCash) << "level " << def.number;
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), def.number + 1);
    EXPECT_EQ(gm.EnemiesLeftText->text, std::to_string(def.TotalEnemies - gm.MissionKills));
  }
}

}  // namespace
}  // namespace rb::test
