// Stages, waves and the win signal of a level; the accomplishment marks.

#include <gtest/gtest.h>

#include "MissionScene.h"
#include "missions/LevelAccomplishment.h"
#include "platform/ui/Image.h"

namespace rb::test {
namespace {

// Starts progression level 1 and presses OK, so a test begins with the mission already being
// played. The setup is taken by value and moved on, which leaves the caller's copy usable.
struct Level {
  explicit Level(LevelSetup setup) : w({std::move(setup)}) {
    w.Start(1);
    w.Play();
  }
  // Looks up ActiveLevel on each call instead of keeping a reference, so after a restart it
  // reaches the rebuilt scene's level and not the destroyed one.
  LevelStats& stats() { return *w.gm().ActiveLevel; }
  // Stages are closed for much of a test, hence FindAny. The result is used without a null check,
  // so s must be below the setup's stage count.
  bool StageActive(int s) { return w.FindAny("Levels/Level1/Stage" + std::to_string(s))->activeSelf(); }
  void Kills(int n) {
    for (int i = 0; i < n; ++i) stats().UpdateKillCount();
  }
  // The manager raises gameOver for a loss too, so the phase rules that out. This is already true
  // in the delay before the phase turns to Won.
  bool WinSent() { return w.gm().gameOver && w.gm().phase() != MissionPhase::Lost; }
  MissionWorld w;
};

TEST(LevelStats, OneStageLevelIsWonByItsFirstCheckpoint) {
  LevelSetup one;
  one.stages = 1;
  one.waves = {};
  Level l(one);
  EXPECT_TRUE(l.StageActive(0));
  l.w.gm().UpdateCheckpoint();
  EXPECT_FALSE(l.StageActive(0));
  EXPECT_TRUE(l.WinSent());
  // The win phase follows the win signal after a delay, which 2.6 s outlasts.
  l.w.Step(2.6f);
  EXPECT_EQ(l.w.gm().phase(), MissionPhase::Won);
}

TEST(LevelStats, WavesAndTriggersTakeTurns) {
  // Stages [wave of 3, trigger, wave of 5].
  LevelSetup mixed;
  mixed.waves = {3, 5};
  mixed.stages = 3;
  Level l(mixed);
  l.Kills(2);
  EXPECT_TRUE(l.StageActive(0));
  l.Kills(1);
  EXPECT_FALSE(l.StageActive(0));
  EXPECT_TRUE(l.StageActive(1));
  EXPECT_EQ(l.stats().currentWave(), 1);
  // The third kill closes the stage, moves on to wave 1 and starts the count again from zero, so
  // the next wave needs its full five.
  EXPECT_EQ(l.stats().enemyKillCount(), 0);
  l.w.gm().UpdateCheckpoint();
  EXPECT_FALSE(l.StageActive(1));
  EXPECT_TRUE(l.StageActive(2));
  l.Kills(4);
  EXPECT_FALSE(l.WinSent());
  l.Kills(1);
  EXPECT_FALSE(l.StageActive(2));
  EXPECT_TRUE(l.WinSent());
  // After the last stage the index stands one past the end: 3 for stages 0 to 2.
  EXPECT_EQ(l.stats().currentCheckpoint(), 3);
}

TEST(LevelStats, KillsDuringATriggerStageCountTowardTheNextWave) {
  // Stages [trigger, wave of 2]: an enemy left from the scene's start dies
  // while the trigger stage runs.
  LevelSetup s;
  s.waves = {2};
  s.stages = 2;
  Level l(s);
  l.Kills(1);  // counts toward wave 0, which is the second stage
  EXPECT_TRUE(l.StageActive(0));
  l.w.gm().UpdateCheckpoint();
  EXPECT_TRUE(l.StageActive(1));
  // The kill made during the trigger stage was kept, so this one is the second of two and ends the
  // level.
  l.Kills(1);
  EXPECT_TRUE(l.WinSent());
}

TEST(LevelStats, KillsAfterTheLastWaveCompleteNothing) {
  LevelSetup s;
  s.waves = {1};
  s.stages = 2;  // [wave of 1, trigger]
  Level l(s);
  l.Kills(1);
  EXPECT_TRUE(l.StageActive(1));
  // No wave is left to fill, so only a checkpoint could end the trigger stage and kills leave the
  // index at 1.
  l.Kills(5);
  EXPECT_TRUE(l.StageActive(1));
  EXPECT_EQ(l.stats().currentCheckpoint(), 1);
  EXPECT_FALSE(l.WinSent());
}

TEST(LevelStats, RestartBeginsAgainAtTheFirstStage) {
  LevelSetup s;
  s.waves = {1, 1};
  s.stages = 2;
  Level l(s);
  l.Kills(1);
  ASSERT_EQ(l.stats().currentCheckpoint(), 1);
  l.w.gm().RestartLevel();
  Scene* before = l.w.engine.activeScene();
  // The restart loads its scene during later steps. The limit of 30 frames, half a second, turns a
  // reload that never comes into a failed assertion instead of an endless loop.
  for (int i = 0; i < 30 && l.w.engine.activeScene() == before; ++i) l.w.Step(1.0f / 60.0f);
  ASSERT_NE(l.w.engine.activeScene(), before);
  EXPECT_EQ(l.stats().currentCheckpoint(), 0);
  EXPECT_EQ(l.stats().currentWave(), 0);
  EXPECT_EQ(l.stats().enemyKillCount(), 0);
  EXPECT_TRUE(l.StageActive(0));
  EXPECT_FALSE(l.StageActive(1));
}

TEST(LevelAccomplishment, ShowsAsManyMarksAsTheKeySays) {
  // Values outside 0 to 3 show no marks at all; they are not clamped, so 4 gives none rather than
  // three.
  for (auto [value, shown] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}}) {
    FreshStores stores;
    Engine engine;
    Prefs::SetInt("Level7Marks", value);
    std::vector<Image*> marks;
    engine.scenes().LoadImmediately("Marks", [&](Scene& s) {
      GameObject& holder = s.CreateObject("Marks");
      for (int i = 0; i < 3; ++i) {
        Image& img = s.CreateObject("Mark" + std::to_string(i), &holder.transform()).AddComponent<Image>();
        // Marks start disabled, so an enabled one can only be the component's doing. The checks
        // follow the load without a step, so the marks must be set by the load itself.
        img.SetEnabled(false);
        marks.push_back(&img);
      }
      holder.AddComponent<LevelAccomplishment>().AccomplishmentChecker = "Level7Marks";
    });
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(marks[static_cast<size_t>(i)]->enabled(), i < shown) << value << " mark " << i;
  }
}

TEST(Accomplishment, MarksFollowTheHealthAndTimeLeft) {
  struct Case {
    float health, startHealth, time, limit;
    int marks;
  };
  // Health is judged first: 500/1000 is exactly half and passes, while 499/1000 leaves one mark
  // even with all the time left. Time adds the third mark from 48/120, a share of 0.4; 47/120
  // falls just short and gives two. A zero budget for health or time counts as a full share.
  for (const Case& c : std::vector<Case>{{1000, 1000, 120, 120, 3},
                                         {500, 1000, 48, 120, 3},   // both shares exactly at their line
                                         {499, 1000, 120, 120, 1},  // too hurt: the win alone
                                         {1, 1000, 1, 120, 1},
                                         {800, 1000, 47, 120, 2},  // healthy but slow
                                         {700, 0, 60, 120, 3},     // no health budget counts as untouched
                                         {700, 1000, 0, 0, 3}})
    EXPECT_EQ(AccomplishmentMarks(c.health, c.startHealth, c.time, c.limit), c.marks)
        << c.health << "/" << c.startHealth << " health, " << c.time << "/" << c.limit << " s";
}

TEST(Accomplishment, AWinStoresItsMarksWithoutLoweringABetterResult) {
  // A 1000-health, 120 s level: damage taken and seconds played before the last stage ends.
  struct Case {
    float damage, seconds;
    int storedBefore, storedAfter;
  };
  // 600 damage leaves 400/1000, under half, for one mark. 300 damage leaves 700, and then 80 s
  // played leaves 40/120 for two marks, while 10 s leaves 110/120 for three. The last two cases
  // earn less than the stored 3 and must keep it.
  for (const Case& c : std::vector<Case>{
           {600, 5, 0, 1}, {300, 80, 0, 2}, {300, 10, 0, 3}, {300, 10, 2, 3}, {600, 5, 3, 3}, {300, 80, 3, 3}}) {
    FreshStores stores;
    LevelSetup one;
    one.stages = 1;
    one.waves = {};
    Level l(one);
    l.stats().AccomplishmentKey = "Level1Marks";
    // Has to come after the Level is built, because its MissionWorld installs an empty store of
    // its own and would drop an earlier value.
    Prefs::SetInt("Level1Marks", c.storedBefore);
    l.w.gm().ReducePlayerHealth(c.damage);
    l.w.Step(c.seconds);
    l.w.gm().UpdateCheckpoint();
    ASSERT_TRUE(l.WinSent());
    // Judged now, stored with the reward when the win screen comes up.
    EXPECT_EQ(Prefs::GetInt("Level1Marks"), c.storedBefore);
    l.w.Step(2.6f);
    EXPECT_EQ(Prefs::GetInt("Level1Marks"), c.storedAfter)
        << c.damage << " damage, " << c.seconds << " s, stored " << c.storedBefore;
  }
}

TEST(Accomplishment, ALostMissionEarnsNoMarks) {
  FreshStores stores;
  LevelSetup one;
  one.stages = 1;
  one.waves = {};
  Level l(one);
  l.stats().AccomplishmentKey = "Level1Marks";
  l.w.gm().ReducePlayerHealth(5000);
  ASSERT_TRUE(l.w.gm().gameOver);
  l.w.gm().UpdateCheckpoint();
  // Longer than the 2.6 s that brings up the win screen elsewhere, so a win wrongly started by the
  // late checkpoint would have stored its marks by now.
  l.w.Step(3.0f);
  EXPECT_EQ(Prefs::GetInt("Level1Marks"), 0);
}

}  // namespace
}  // namespace rb::test
