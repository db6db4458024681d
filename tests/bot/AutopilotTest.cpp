// The autopilot plays real missions of the shipped level file in the real
// gameplay scene, from the start screen to the win screen, through input only.

#include <gtest/gtest.h>

#include "bot/Autopilot.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/MissionScene.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayer.h"
#include "scenes/BuildList.h"
#include "scenes/city/LevelFile.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Played {
  MissionPhase phase = MissionPhase::None;
  double seconds = 0;  // of frames until the end
};

// Frames until the autopilot reports the win or lose screen, or the limit.
// No tap of its finger may land on a control (a stick, a fire or mode button,
// pause): that would do something other than shoot.
Played PlayUntilDone(Engine& engine, Autopilot& pilot, double limit) {
  Played p;
  int taps = pilot.log().taps;
  for (; p.seconds < limit && !pilot.finished(); p.seconds += kFrame) {
    engine.Frame(kFrame);
    if (pilot.log().taps != taps) {
      EventSystem* events = EventSystem::Current();
      EXPECT_TRUE(events && !events->IsAnyPointerOverUi()) << "a tap at " << p.seconds << " s landed on a control";
      taps = pilot.log().taps;
    }
    pilot.Tick();
  }
  p.phase = GameManager::instance ? GameManager::instance->phase() : MissionPhase::None;
  return p;
}

void StartLevel(Engine& engine, int level) {
  Prefs::SetInt("LevelsUnlocked", level);
  ASSERT_NE(LoadShippedGamePlay(engine, 1, level), nullptr);
  ASSERT_NE(GameManager::instance, nullptr);
}

LevelDefinition Level(int number) {
  std::string error;
  auto file = LoadLevelFile(DefaultLevelFilePath(), error);
  EXPECT_TRUE(file) << error;
  return file ? file->levels.at(static_cast<size_t>(number - 1)) : LevelDefinition{};
}

// A wave level, a passenger level (checkpoints only) and a level of flyers,
// which the bus takes off for (FLY) and lands after (DRIVE).
TEST(Autopilot, WinsShippedLevelsFromTheStartScreenThroughInputAlone) {
  struct Case {
    int level;
    int clicks;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{4, 3}}) {
    int number = c.level;
    SCOPED_TRACE("level " + std::to_string(number));
    LevelDefinition def = Level(number);
    FreshStores stores;
    Engine engine;
    UiLayer ui(engine);  // touches reach the on-screen controls, as in a run
    StartLevel(engine, number);
    Autopilot pilot(engine);
    GameManager& gm = *GameManager::instance;
    ASSERT_EQ(gm.phase(), MissionPhase::LevelStart);

    Played played = PlayUntilDone(engine, pilot, def.TimeToComplete + 10.0);
    ASSERT_EQ(played.phase, MissionPhase::Won) << gm.loseReason() << " (" << pilot.intent() << ")";
    EXPECT_EQ(pilot.log().clicks, c.clicks) << "OK on the start screen, and the mode buttons";
    EXPECT_GT(gm.PlayerHealth, 0.0f);
    EXPECT_GT(gm.TimeSlice, 0.0f);
    EXPECT_GE(gm.MissionKills, def.TotalEnemies);
    EXPECT_EQ(Prefs::GetInt("Cash"), def.RewardCash);
    if (def.TotalEnemies > 0) {
      EXPECT_GT(pilot.log().taps, 0);
    }

    // At the win screen it lets go of everything.
    engine.Frame(kFrame);
    pilot.Tick();
    engine.Frame(kFrame);
    EXPECT_EQ(engine.input().GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(engine.input().GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(engine.input().GetButton("FireMachineGuns"));
  }
}

TEST(Autopilot, FollowsARestartIntoTheReloadedSceneAndWinsAgain) {
  FreshStores stores;
  Engine engine;
  UiLayer ui(engine);
  StartLevel(engine, 1);
  Autopilot pilot(engine);
  ASSERT_EQ(PlayUntilDone(engine, pilot, 200.0).phase, MissionPhase::Won);
  GameManager* first = GameManager::instance;

  // The player's restart button on the win screen.
  std::string reason;
  Selectable* restart = FindClickTarget(*engine.activeScene(), "WinScreen/RestartLevel", reason);
  ASSERT_NE(restart, nullptr) << reason;
  restart->Click();
  for (int i = 0; i < 600 && (GameManager::instance == first || !GameManager::instance ||
                              GameManager::instance->phase() != MissionPhase::LevelStart);
       ++i) {
    engine.Frame(kFrame);
    pilot.Tick();
  }
  ASSERT_NE(GameManager::instance, first) << "the scene did not reload";
  ASSERT_EQ(GameManager::instance->phase(), MissionPhase::LevelStart);
  EXPECT_FALSE(pilot.finished());

  Played again = PlayUntilDone(engine, pilot, 200.0);
  EXPECT_EQ(again.phase, MissionPhase::Won) << GameManager::instance->loseReason();
  EXPECT_EQ(pilot.log().clicks, 2);
  EXPECT_EQ(Prefs::GetInt("Cash"), 2 * Level(1).RewardCash);
}

// Set down on the river's east bank, its goal across the river, the bus gets
// away from the bank and sets off for a bridge: it neither drives in nor
// stands pressing against the shore. Nosed at the water it backs away; beside
// it, facing away from the goal, it backs round without swinging its nose or
// tail over the edge.
TEST(Autopilot, BesideTheRiverItGetsAwayWithoutATouchOfWater) {
  struct Case {
    const char* what;
    Vec3 start;  // the river's east edge is x 224
    float heading;
    bool unsticks;  // it has to back out of a stand-off with the shore
  };
  for (const Case& c : {Case{"nosed at it, 7 units off", {231.0f, 0.5f, -30.0f}, -114.0f, true},
                        Case{"alongside, 4 units off", {229.0f, 0.5f, 150.0f}, 20.0f, false}}) {
    SCOPED_TRACE(c.what);
    FreshStores stores;
    Engine engine;
    UiLayer ui(engine);
    StartLevel(engine, 2);  // its first goal is the station on the far west side
    Autopilot pilot(engine);
    GameManager& gm = *GameManager::instance;
    for (int i = 0; i < 180 && gm.phase() != MissionPhase::Playing; ++i) {
      engine.Frame(kFrame);
      pilot.Tick();
    }
    ASSERT_EQ(gm.phase(), MissionPhase::Playing);
    PlayUntilDone(engine, pilot, 0.5);
    gm.BusPlayer->transform().SetPositionAndRotation(c.start, Euler(0.0f, c.heading, 0.0f));
    PlayUntilDone(engine, pilot, 12.0);
    EXPECT_EQ(gm.phase(), MissionPhase::Playing) << gm.loseReason();
    Vec3 now = gm.BusPlayer->transform().position();
    EXPECT_GT(Length(Vec3(now.x - c.start.x, 0.0f, now.z - c.start.z)), 20.0f)
        << "still at (" << now.x << ", " << now.z << "): " << pilot.intent();
    if (c.unsticks) {
      EXPECT_GT(pilot.log().recoveries, 0) << "it backed away from the bank";
    }
  }
}

TEST(Autopilot, OutsideAMissionItTouchesNothing) {
  FreshStores stores;
  Engine engine;
  engine.scenes().SetBuildList(MakeBuildList());
  ASSERT_TRUE(engine.scenes().LoadImmediately(engine.scenes().IndexOf("MainMenu")));
  Autopilot pilot(engine);
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kFrame);
    pilot.Tick();
  }
  EXPECT_EQ(engine.activeScene()->name(), "MainMenu");
  EXPECT_EQ(pilot.log().clicks, 0);
  EXPECT_EQ(pilot.log().taps, 0);
  EXPECT_FALSE(pilot.finished());
}

}  // namespace
}  // namespace rb::test
