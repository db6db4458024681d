// The status line's game part, read from a real gameplay scene as the mission
// goes from the start screen to play, pause and loss, in both modes.
#include <gtest/gtest.h>

#include "missions/GameManager.h"
#include "platform/app/StatusLine.h"
#include "platform/core/Engine.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "scenes/BuildList.h"
#include "scenes/city/GameStatus.h"
#include "support/ShippedGamePlay.h"

namespace rb {
namespace {

// Checks the mission part of the status line against a loaded gameplay scene. Each mission test
// builds this fixture, which installs in-memory prefs and analytics and stores 120 cash before
// loading level 1, so the scene starts from known values. The tests then drive the manager and
// step the engine, reading the result as a struct or as the formatted line. A constructor can't
// use ASSERT, so a failed load only records a failure and the tests check gm themselves.
struct Mission {
  explicit Mission(int mode) {
    Prefs::Install(MakeMemoryPrefStore());
    Analytics::Install(MakeMemoryAnalyticsSink());
    Prefs::SetInt("Cash", 120);
    EXPECT_NE(test::LoadShippedGamePlay(engine, mode, 1), nullptr);
    gm = GameManager::instance;
  }
  std::string Line() { return FormatStatusLine(engine.activeScene()->name(), MissionStatusFields(GameStatusOf(gm))); }

  Engine engine;
  GameManager* gm = nullptr;
};

TEST(GameStatusTest, FollowsAProgressionMissionFromStartToLoss) {
  Mission m(1);
  ASSERT_NE(m.gm, nullptr);
  const float limit = m.gm->TimeSlice;
  // Leaves room for the 2 s step below, so the clock can't run out during the test.
  ASSERT_GT(limit, 10.0f);
  const int health = static_cast<int>(m.gm->PlayerHealth);

  MissionStatus start = GameStatusOf(m.gm);
  EXPECT_EQ(start.phase, "LevelStart");
  EXPECT_EQ(start.health, health);
  ASSERT_TRUE(start.timeLeft);
  EXPECT_FLOAT_EQ(*start.timeLeft, limit);
  EXPECT_EQ(start.kills, 0);
  EXPECT_EQ(start.cash, 120);  // progression shows the stored cash

  m.gm->OkayLevelStart();
  m.engine.Step(2.0f);
  MissionStatus playing = GameStatusOf(m.gm);
  EXPECT_EQ(playing.phase, "Playing");
  EXPECT_NEAR(*playing.timeLeft, limit - 2.0f, 0.1f);

  m.gm->Pause();
  EXPECT_EQ(GameStatusOf(m.gm).phase, "Paused");
  // Play must go on again here, as the phase is expected to be Playing after the damage.
  m.gm->Resume();

  // A sliver of health left is not shown as none.
  m.gm->ReducePlayerHealth(m.gm->PlayerHealth - 0.25f);
  // 0.25 health is left, which plain truncation would show as 0.
  EXPECT_EQ(GameStatusOf(m.gm).health, 1);
  EXPECT_EQ(GameStatusOf(m.gm).phase, "Playing");

  m.gm->LoseMission("Bus Damaged!");
  m.engine.Step(0.1f);
  MissionStatus lost = GameStatusOf(m.gm);
  EXPECT_EQ(lost.phase, "Lost");
  EXPECT_EQ(lost.reason, "Bus Damaged!");
  EXPECT_NE(m.Line().find(" phase=Lost reason=\"Bus Damaged!\" "), std::string::npos) << m.Line();
}

TEST(GameStatusTest, FreeModeHasNoTimeLimitAndShowsItsCashBox) {
  Mission m(2);
  ASSERT_NE(m.gm, nullptr);
  m.gm->OkayLevelStart();
  m.engine.Step(0.5f);
  std::string line = m.Line();
  // rfind at position 0 makes this a prefix match, leaving the speed value unchecked.
  EXPECT_EQ(line.rfind("status scene=GamePlay phase=Playing reason=\"\" health=4000 time_left=- kills=0 cash=" +
                           std::to_string(m.gm->PlayerCash) + " vehicle=bus bus=ground speed=",
                       0),
            0u)
      << line;
  EXPECT_TRUE(line.ends_with(" rockets=4")) << line;
}

TEST(GameStatusTest, OutsideAMissionOnlyThePhaseIsSaid) {
  // With no manager the numbers become dashes and the line ends at cash, without vehicle fields.
  EXPECT_EQ(FormatStatusLine("MainMenu", MissionStatusFields(GameStatusOf(nullptr))),
            "status scene=MainMenu phase=None reason=\"\" health=- time_left=- kills=- cash=-");
}

}  // namespace
}  // namespace rb
