// The game manager through a small gameplay scene: start-up in both modes, the
// timer, health, win and unlock, pause, free-mode reinforcements, and leaving.

#include <gtest/gtest.h>

#include "MissionScene.h"
#include "missions/MissileCamTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecord.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/RefusingPrefStore.h"

namespace rb::test {
namespace {

// Counts objects tagged "Enemy" in the active scene, so it reflects what was really spawned and
// not a counter in the game manager.
int EnemyCount(const MissionWorld& w) {
  return static_cast<int>(w.engine.activeScene()->FindGameObjectsWithTag("Enemy").size());
}

// Time and sound are checked together because the manager stops and mutes the world as one step,
// and later restores both.
bool WorldStopped() { return Time::timeScale() == 0.0f && AudioListener::volume() == 0.0f; }
bool WorldRunning() { return Time::timeScale() == 1.0f && AudioListener::volume() == 1.0f; }

// The first argument of Start is the mode, 1 for level progression and 2 for free mode; the second
// is the level. The second level's values differ from the defaults of 120 s, 1000 health and three
// enemies, so a manager that read level 1 by mistake would fail here.
TEST(GameManager, ProgressionStartSetsUpTheChosenLevelBehindTheStartScreen) {
  LevelSetup second;
  second.time = 90.0f;
  second.health = 1750;
  second.totalEnemies = 7;
  second.text = "Second mission";
  second.spawn = Vec3(-30.0f, 1.0f, 44.0f);
  second.stages = 2;
  MissionWorld w({LevelSetup{}, second});
  GameManager& gm = w.Start(1, 2);

  ASSERT_NE(gm.ActiveLevel, nullptr);
  EXPECT_TRUE(w.Shown("Levels/Level2"));
  EXPECT_FALSE(w.Shown("Levels/Level1"));
  EXPECT_TRUE(w.Shown("Levels/Level2/Stage0"));
  EXPECT_FALSE(w.Shown("Levels/Level2/Stage1"));
  EXPECT_EQ(gm.StartingDialogText->text, "Second mission");
  EXPECT_FLOAT_EQ(gm.TimeSlider->maxValue, 90.0f);
  EXPECT_FLOAT_EQ(gm.TimeSlider->value(), 90.0f);
  EXPECT_FLOAT_EQ(gm.HealthSlider->maxValue, 1750.0f);
  EXPECT_FLOAT_EQ(gm.PlayerHealth, 1750.0f);
  EXPECT_TRUE(gm.BusPlayer->activeSelf());
  EXPECT_EQ(gm.BusPlayer->transform().position(), second.spawn);
  EXPECT_EQ(gm.activePlayer.get(), gm.BusPlayer.get());
  EXPECT_TRUE(w.Shown("LevelNoText"));
  EXPECT_EQ(w.Find("LevelNoText/Number")->GetComponent<Text>()->text, "2");
  EXPECT_EQ(gm.EnemiesLeftText->text, "7");
  EXPECT_TRUE(w.Shown("EnemiesLeftObject"));
  EXPECT_FALSE(w.Shown("GameplayCashBox"));
  // Everything checked so far is in place before the player presses OK, while the world is still
  // stopped.
  EXPECT_EQ(gm.phase(), MissionPhase::LevelStart);
  EXPECT_TRUE(WorldStopped());
  EXPECT_EQ(Events(), (std::vector<std::string>{"Start GamePlay Level Progression", "Start Start Level 2"}));

  w.Play();
  EXPECT_EQ(gm.phase(), MissionPhase::Playing);
  EXPECT_TRUE(WorldRunning());
  w.Step(10.0f);
  EXPECT_NEAR(gm.TimeSlice, 80.0f, 0.05f);
  EXPECT_NEAR(gm.TimeSlider->value(), 80.0f, 0.05f);
}

// Free mode has no active level, so health and the opening text come from the manager's own
// values, and the cash box takes the place of the time bar and level number.
TEST(GameManager, FreeModeHasNoTimeLimitAndStartsWithTwoEnemies) {
  MissionWorld w;
  Prefs::SetInt("Cash", 1234);
  GameManager& gm = w.Start(2);

  EXPECT_EQ(gm.ActiveLevel, nullptr);
  EXPECT_FLOAT_EQ(gm.PlayerHealth, 4000.0f);
  EXPECT_FLOAT_EQ(gm.HealthSlider->maxValue, 4000.0f);
  EXPECT_FALSE(w.Shown("Canvas/TimeBar"));
  EXPECT_TRUE(w.Shown("GameplayCashBox"));
  EXPECT_EQ(gm.GameplayCashBoxText->text, "1234");
  EXPECT_EQ(gm.StartingDialogText->text, "Eliminate All Enemies!");
  EXPECT_FALSE(w.Shown("LevelNoText"));
  EXPECT_EQ(EnemyCount(w), 2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Start GamePlay Free Mode"}));
  // The bus stands on one of the ten start points.
  Vec3 at = gm.BusPlayer->transform().position();
  EXPECT_EQ(at.y, 0.0f);
  // The start point can vary, so the check accepts multiples of 100 up to 900; counting 0, that
  // makes ten places.
  EXPECT_EQ(std::fmod(at.x, 100.0f), 0.0f);
  EXPECT_LE(at.x, 900.0f);

  w.Play();
  // 400 s is well past the 120 s of a default level, so a clock left running would have lost the
  // mission by now.
  w.Step(400.0f);
  EXPECT_EQ(gm.phase(), MissionPhase::Playing);
  EXPECT_FALSE(gm.hasTimeLimit());
  EXPECT_EQ(gm.shownCash(), 1234);
}

// The delayed steps run on scaled time. Twenty seconds behind the start screen use up none of
// their delay; after Play the camera effect is off within 1.6 s, while the fader is still up then
// and gone by 3.1 s.
TEST(GameManager, ScheduledStepsStandStillWhileTheStartScreenIsUp) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  EXPECT_TRUE(gm.CamEffect->enabled());
  EXPECT_EQ(gm.CamEffectAnimator->CountCalls(AnimatorCall::Kind::SetTrigger, "StartEffect"), 1);
  gm.ActivateFader();
  w.Step(20.0f);
  EXPECT_TRUE(gm.CamEffect->enabled());
  EXPECT_TRUE(gm.CamEffectAnimator->enabled());
  EXPECT_TRUE(w.Shown("Fader"));
  EXPECT_NEAR(gm.TimeSlice, 120.0f, 1e-4f);

  w.Play();
  w.Step(1.6f);
  EXPECT_FALSE(gm.CamEffect->enabled());
  EXPECT_FALSE(gm.CamEffectAnimator->enabled());
  EXPECT_TRUE(w.Shown("Fader"));
  w.Step(1.5f);
  EXPECT_FALSE(w.Shown("Fader"));
}

TEST(GameManager, RunningOutOfTimeLosesOnce) {
  LevelSetup quick;
  quick.time = 1.0f;
  MissionWorld w({quick});
  GameManager& gm = w.Start(1);
  w.Play();
  w.Step(0.9f);
  EXPECT_EQ(gm.phase(), MissionPhase::Playing);
  // This brings the total to 1.1 s against a limit of 1.0 s.
  w.Step(0.2f);
  EXPECT_EQ(gm.phase(), MissionPhase::Lost);
  EXPECT_EQ(gm.LoseReasonText->text, "Out Of Time");
  EXPECT_EQ(gm.loseReason(), "Out Of Time");
  EXPECT_LE(gm.TimeSlice, 0.0f);
  EXPECT_TRUE(WorldStopped());
  // Frames keep coming while the lose screen is up; the loss is not reported again.
  w.Step(2.0f);
  EXPECT_EQ(CountEvents("Start Lost Level 1"), 1);
}

TEST(GameManager, HealthReachingZeroLosesWithBusDamaged) {
  struct Case {
    std::vector<float> hits;
    bool lost;
  };
  // Level health is 1000. Hits of 400 and 600 reach exactly zero and lose, 999 or 500 plus 499
  // leave one point and do not, and a single 1500 overshoots.
  for (const Case& c :
       {Case{{400.0f, 600.0f}, true}, Case{{999.0f}, false}, Case{{1500.0f}, true}, Case{{500.0f, 499.0f}, false}}) {
    MissionWorld w;  // level health 1000
    GameManager& gm = w.Start(1);
    w.Play();
    float total = 0.0f;
    for (float hit : c.hits) {
      gm.ReducePlayerHealth(hit);
      total += hit;
    }
    // The slider stops at zero: a hit of 1500 shows 0, not -500.
    EXPECT_FLOAT_EQ(gm.HealthSlider->value(), std::max(0.0f, 1000.0f - total));
    EXPECT_EQ(gm.phase() == MissionPhase::Lost, c.lost) << total;
    EXPECT_EQ(CountEvents("Start Lost Level 1"), c.lost ? 1 : 0);
    if (c.lost) {
      EXPECT_EQ(gm.LoseReasonText->text, "Bus Damaged!");
    }
    if (!c.lost) continue;
    // A second blow after the loss changes nothing.
    gm.ReducePlayerHealth(100.0f);
    EXPECT_EQ(CountEvents("Start Lost Level 1"), 1);
  }
}

TEST(GameManager, FreeModeLossIsReportedAsDeadFreeMode) {
  MissionWorld w;
  GameManager& gm = w.Start(2);
  w.Play();
  // One blow equal to the full 4000 health of free mode. The loss goes out under its own event
  // name because there is no level number to report.
  gm.ReducePlayerHealth(4000.0f);
  EXPECT_EQ(gm.phase(), MissionPhase::Lost);
  EXPECT_EQ(CountEvents("Start Dead Free Mode"), 1);
}

TEST(GameManager, WinningPaysUnlocksAndHidesNextAfterTheLastLevel) {
  struct Case {
    int level;
    int unlockedBefore;
    int unlockedAfter;
    bool nextShown;
  };
  // A win raises LevelsUnlocked to the level plus one but never lowers it: winning level 3 with 7
  // unlocked leaves 7, winning level 7 makes it 8. Level 50 still stores 51 although no next
  // button is shown.
  for (const Case& c : {Case{1, 1, 2, true}, Case{3, 7, 7, true}, Case{7, 7, 8, true}, Case{50, 50, 51, false}}) {
    // The level played is the last one in the scene in every case, yet the next button is hidden
    // only for level 50, so it does not depend on how many levels the scene holds.
    std::vector<LevelSetup> levels(static_cast<size_t>(c.level));
    levels.back().reward = 300;
    MissionWorld w(levels);
    Prefs::SetInt("Cash", 1000);
    Prefs::SetInt("LevelsUnlocked", c.unlockedBefore);
    GameManager& gm = w.Start(1, c.level);
    w.Play();
    gm.WinSignal();
    EXPECT_EQ(gm.CamEffectAnimator->CountCalls(AnimatorCall::Kind::SetTrigger, "EndEffect"), 1);
    // The win screen comes 2.5 s after the signal. At 2.4 s the phase is still Playing and nothing
    // has been paid; 0.2 s later both have changed.
    w.Step(2.4f);
    EXPECT_EQ(gm.phase(), MissionPhase::Playing) << c.level;
    EXPECT_EQ(Prefs::GetInt("Cash"), 1000);
    w.Step(0.2f);
    EXPECT_EQ(gm.phase(), MissionPhase::Won) << c.level;
    EXPECT_TRUE(WorldStopped());
    EXPECT_EQ(Prefs::GetInt("Cash"), 1300);
    EXPECT_EQ(gm.CashText->text, "1300");
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), c.unlockedAfter) << c.level;
    EXPECT_EQ(gm.NextWinButton->activeSelf(), c.nextShown) << c.level;
    EXPECT_EQ(CountEvents("Start Completed Level " + std::to_string(c.level)), 1);
  }
}

// The reward, the unlock and the marks go to the store together, as the win
// screen comes up; a store that refuses them keeps all as it was, and the
// win screen says the progress was not saved.
TEST(GameManager, AWinIsStoredWholeOrNotAtAllAndThePlayerIsTold) {
  for (bool diskFull : {false, true}) {
    SCOPED_TRACE(diskFull ? "disk full" : "disk fine");
    std::vector<LevelSetup> levels(2);
    levels[1].reward = 400;
    MissionWorld w(levels);
    Prefs::SetInt("Cash", 1000);
    Prefs::SetInt("LevelsUnlocked", 2);
    GameManager& gm = w.Start(1, 2);
    gm.ActiveLevel->AccomplishmentKey = "Level2Marks";
    w.Play();
    // The snapshot is taken after the start-up and the test's own settings, so any difference
    // later comes from the win.
    std::vector<std::pair<std::string, int>> before = Prefs::store().All();
    // The store starts refusing only now; any earlier and the cash and unlocks set above could not
    // have been stored.
    RefusingPrefStore* refusing = diskFull ? &FillTheDisk() : nullptr;
    gm.ActiveLevel->UpdateCheckpoint();  // the last stage
    w.Step(2.4f);
    EXPECT_EQ(Prefs::store().All(), before) << "nothing is stored stage by stage";
    w.Step(0.2f);
    ASSERT_EQ(gm.phase(), MissionPhase::Won);
    EXPECT_EQ(gm.SaveProblemText->gameObject().activeSelf(), diskFull);
    if (diskFull) {
      // A single refusal shows that reward, unlock and marks were offered in one call, so the
      // store cannot end up with a part of them.
      EXPECT_EQ(refusing->refused, 1) << "one transaction";
      EXPECT_EQ(Prefs::store().All(), before);
      EXPECT_EQ(gm.CashText->text, "1000");  // what the player really has
      EXPECT_EQ(gm.SaveProblemText->text, "Your progress could not be saved");
    } else {
      EXPECT_EQ(Prefs::GetInt("Cash"), 1400);
      EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 3);
      EXPECT_EQ(Prefs::GetInt("Level2Marks"), 3);
      EXPECT_EQ(gm.CashText->text, "1400");
    }
  }
}

TEST(GameManager, CashNeverWrapsRoundWhateverTheStoreHolds) {
  struct Case {
    int stored, reward, after;
  };
  // Cash is held between 0 and 99999999. 2147483647 plus 300 would overflow an int, and 99999900
  // plus 300 passes the cap, so both end at 99999999. A negative balance counts as 0 before the
  // reward is added, so -50 becomes 300. The lowest int is written as a subtraction because
  // 2147483648 does not fit in an int.
  for (Case c : {Case{2147483647, 300, 99999999}, Case{99999900, 300, 99999999}, Case{-50, 300, 300},
                 Case{-2147483647 - 1, 2000000, 2000000}}) {
    SCOPED_TRACE(c.stored);
    LevelSetup level;
    level.reward = c.reward;
    MissionWorld w({level});
    Prefs::SetInt("Cash", c.stored);
    GameManager& gm = w.Start(1);
    w.Play();
    gm.WinSignal();
    w.Step(2.6f);
    ASSERT_EQ(gm.phase(), MissionPhase::Won);
    EXPECT_EQ(Prefs::GetInt("Cash"), c.after);
    EXPECT_EQ(gm.CashText->text, std::to_string(c.after));
  }
  // Free mode's shown cash stops at the same most.
  MissionWorld w;
  Prefs::SetInt("Cash", 99999800);
  GameManager& gm = w.Start(2);
  w.Play();
  // A free-mode kill pays 500, so the first one already passes the cap from 99999800 and the next
  // two must leave the amount there.
  for (int i = 0; i < 3; ++i) gm.UpdateFreeModeKillCount();
  EXPECT_EQ(gm.PlayerCash, 99999999);
}

TEST(GameManager, TheFirstOutcomeStands) {
  // A hazard during the 2.5 s win countdown does not turn the win into a loss.
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  gm.WinSignal();
  w.Step(1.0f);
  // The loss arrives 1.0 s into the countdown, while the phase is still Playing, so the phase
  // alone cannot be what turns it away.
  gm.LoseMission("Out Of Play");
  EXPECT_TRUE(gm.gameOver);
  w.Step(2.0f);
  EXPECT_EQ(gm.phase(), MissionPhase::Won);
  EXPECT_EQ(CountEvents("Start Lost Level 1"), 0);
}

// One second of the two-second limit is used before the signal. The clock stops there, so
// TimeSlice stays near 1.0 through the three seconds that follow instead of reaching zero.
TEST(GameManager, TheClockCannotRunOutDuringTheWinCountdown) {
  LevelSetup tight;
  tight.time = 2.0f;
  MissionWorld w({tight});
  GameManager& gm = w.Start(1);
  w.Play();
  w.Step(1.0f);
  gm.WinSignal();
  w.Step(3.0f);  // the time limit passes while the win screen is on its way
  EXPECT_EQ(gm.phase(), MissionPhase::Won);
  EXPECT_EQ(CountEvents("Start Lost Level 1"), 0);
  EXPECT_NEAR(gm.TimeSlice, 1.0f, 0.05f);
}

// The opposite order to the tests above: the loss comes first, so the later win signal must start
// no countdown. Three seconds is long enough for one to have finished, and the cash shows that no
// reward was paid.
TEST(GameManager, ALossIsNotFollowedByAWin) {
  MissionWorld w2;
  GameManager& gm2 = w2.Start(1);
  w2.Play();
  gm2.LoseMission("Avoid Getting In Water");
  gm2.WinSignal();
  w2.Step(3.0f);
  EXPECT_EQ(gm2.phase(), MissionPhase::Lost);
  EXPECT_EQ(Prefs::GetInt("Cash"), 0);
}

TEST(GameManager, PauseFreezesTheMissionAndResumeContinuesIt) {
  MissionWorld w;
  Prefs::SetInt("SFXPlayerActive", 1);
  AudioRecord::Clear();
  GameManager& gm = w.Start(1);
  gm.Pause();  // over the start screen: ignored
  EXPECT_FALSE(w.Shown("PauseScreen"));
  w.Play();
  w.Step(5.0f);
  gm.Pause();
  EXPECT_EQ(gm.phase(), MissionPhase::Paused);
  EXPECT_TRUE(WorldStopped());
  w.Step(30.0f);
  // 120 s less the 5 s played; the 30 s spent paused take nothing off.
  EXPECT_NEAR(gm.TimeSlice, 115.0f, 0.05f);
  gm.Resume();
  EXPECT_EQ(gm.phase(), MissionPhase::Playing);
  EXPECT_TRUE(WorldRunning());
  // OK, pause and resume each clicked.
  EXPECT_EQ(AudioRecord::Count("Click"), 3);
}

// The same presses that click in the test above make no sound with SFXPlayerActive at 0.
TEST(GameManager, ClicksAreSilentWhenSoundEffectsAreOff) {
  MissionWorld w;
  Prefs::SetInt("SFXPlayerActive", 0);
  AudioRecord::Clear();
  GameManager& gm = w.Start(1);
  w.Play();
  gm.Pause();
  gm.Resume();
  EXPECT_EQ(AudioRecord::Count("Click"), 0);
}

// EnemyKillCount counts towards the next pair and returns to 0 when the pair is sent, while
// MissionKills keeps the running total. The calls report a kill without removing an enemy, so the
// scene goes from two to four.
TEST(GameManager, FreeModeSendsTwoEnemiesForEveryTwoKills) {
  MissionWorld w;
  Prefs::SetInt("Cash", 50);
  GameManager& gm = w.Start(2);
  w.Play();
  ASSERT_EQ(EnemyCount(w), 2);
  gm.UpdateFreeModeKillCount();
  EXPECT_EQ(gm.GameplayCashBoxText->text, "550");
  EXPECT_EQ(gm.EnemyKillCount, 1);
  EXPECT_EQ(EnemyCount(w), 2);
  gm.UpdateFreeModeKillCount();
  EXPECT_EQ(gm.GameplayCashBoxText->text, "1050");
  EXPECT_EQ(gm.EnemyKillCount, 0);
  EXPECT_EQ(EnemyCount(w), 4);
  EXPECT_EQ(gm.MissionKills, 2);
  EXPECT_EQ(gm.shownCash(), 1050);
  // Free-mode cash is never stored.
  EXPECT_EQ(Prefs::GetInt("Cash"), 50);
}

TEST(GameManager, EnemyCountTextCountsDown) {
  MissionWorld w;  // three enemies
  GameManager& gm = w.Start(1);
  w.Play();
  gm.UpdateEnemyCountText();
  EXPECT_EQ(gm.EnemiesLeftText->text, "2");
  EXPECT_EQ(gm.MissionKills, 1);
}

TEST(GameManager, NextLevelRaisesTheLevelBeforeTheSceneReloads) {
  MissionWorld w({LevelSetup{}, LevelSetup{}});
  GameManager& gm = w.Start(1, 1);
  w.Play();
  gm.WinSignal();
  w.Step(3.0f);
  ASSERT_EQ(gm.phase(), MissionPhase::Won);
  gm.NextLevel();
  // The first call has already moved the phase to Loading, and CurrentLevel ends at 2, not 3.
  gm.NextLevel();  // a double tap does not skip a level
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
  EXPECT_EQ(gm.phase(), MissionPhase::Loading);
  EXPECT_TRUE(w.Shown("LoadingDialog"));
  Scene* before = w.engine.activeScene();
  // The load takes a number of frames, so the loop runs until the active scene changes, with 30
  // frames as the limit.
  for (int i = 0; i < 30 && w.engine.activeScene() == before; ++i) w.Step(1.0f / 60.0f);
  ASSERT_NE(GameManager::instance, nullptr);
  // gm still names the manager of the scene that was left. Use w.gm() from here on to reach the
  // new one.
  ASSERT_NE(GameManager::instance, &gm);
  EXPECT_EQ(w.gm().phase(), MissionPhase::LevelStart);
  EXPECT_TRUE(w.Shown("Levels/Level2"));
  EXPECT_EQ(CountEvents("Start Start Level 2"), 1);
}

TEST(GameManager, LeavingLoadsTheNamedScene) {
  struct Case {
    void (GameManager::*leave)();
    const char* scene;
  };
  // Both ways out are taken from the pause screen, and both leave CurrentLevel at 1, unlike
  // NextLevel, which raises it before loading.
  for (const Case& c : {Case{&GameManager::RestartLevel, "GamePlay"}, Case{&GameManager::BackToMenu, "MainMenu"}}) {
    MissionWorld w;
    GameManager& gm = w.Start(1, 1);
    w.Play();
    gm.Pause();
    (gm.*c.leave)();
    EXPECT_TRUE(gm.IsLoading);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 1);
    Scene* before = w.engine.activeScene();
    for (int i = 0; i < 30 && w.engine.activeScene() == before; ++i) w.Step(1.0f / 60.0f);
    EXPECT_EQ(w.engine.activeScene()->name(), c.scene);
  }
}

TEST(GameManager, TheLoadingBarShowsTheLoadsRealProgress) {
  MissionWorld w;
  auto levels = w.levels;
  // The menu gets four load steps here so that the load has stages to show. GamePlay is listed
  // again because the mission itself still has to start from this list.
  w.engine.scenes().SetBuildList({
      {"GamePlay", [levels](Scene& s) { BuildMission(s, *levels); }},
      {"MainMenu",
       [](Scene& s) {
         s.CreateObject("Menu");
         for (int i = 0; i < 4; ++i)
           s.AddLoadStep({"Part" + std::to_string(i), 1.0f, false, [](std::atomic<float>& p) { p = 1.0f; }});
       }},
  });
  GameManager& gm = w.Start(1);
  w.Play();
  gm.Pause();
  gm.BackToMenu();
  std::vector<float> fills;
  Scene* before = w.engine.activeScene();
  for (int i = 0; i < 30 && w.engine.activeScene() == before; ++i) {
    // The bar belongs to the scene being left, so it is read before the step that may replace that
    // scene; the loop condition ends the sampling once it has.
    fills.push_back(gm.LoadingFiller->fillAmount);
    w.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(w.engine.activeScene()->name(), "MainMenu");
  ASSERT_GE(fills.size(), 4u);
  // The fill may stand still between frames but must not go back. Starting below half and ending
  // above it rules out a bar that is full or empty throughout.
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  EXPECT_GT(fills.back(), 0.5f);
  EXPECT_LT(fills.front(), 0.5f);
}

TEST(GameManager, InitiateLevelEnemiesReactivatesTheCurrentStageInProgressionOnly) {
  LevelSetup two;
  two.stages = 2;
  {
    MissionWorld w({two});
    GameManager& gm = w.Start(1);
    w.Play();
    GameObject* stage0 = w.Find("Levels/Level1/Stage0");
    // The stage is switched off by hand so that finding it active again can only be the work of
    // InitiateLevelEnemies. Stage1 must stay off, as the mission has not reached it.
    stage0->SetActive(false);
    gm.InitiateLevelEnemies();
    EXPECT_TRUE(stage0->activeSelf());
    EXPECT_FALSE(w.FindAny("Levels/Level1/Stage1")->activeSelf());
  }
  {
    MissionWorld w({two});
    GameManager& gm = w.Start(2);
    w.Play();
    // Free mode has no current level, so the same call must leave the level objects switched off.
    gm.InitiateLevelEnemies();
    EXPECT_FALSE(w.FindAny("Levels/Level1")->activeSelf());
  }
}

TEST(GameManager, MessagesAndMissileCamera) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  gm.HealthIncrease();
  EXPECT_TRUE(w.Shown("PowerUpWindow"));
  EXPECT_EQ(gm.PowerUpText->text, "Health Up");
  gm.TimeIncrease();
  EXPECT_EQ(gm.PowerUpText->text, "Time Awarded");
  // No time has been stepped since Play, so the clock still reads the full 120 s: TimeIncrease
  // shows its message and adds nothing to TimeSlice itself.
  EXPECT_FLOAT_EQ(gm.TimeSlice, 120.0f);
  gm.ActivateInformationBox("Pick up the passengers");
  EXPECT_TRUE(w.Shown("InformationBox"));
  EXPECT_EQ(gm.InformationText->text, "Pick up the passengers");

  // The missile camera is on exactly while its switch's object is active.
  GameObject& sw = CreateGameObject("MissileSwitch");
  // Adding the trigger to an active object turns the camera on at once, with no frame in between;
  // the same holds for each SetActive below.
  sw.AddComponent<MissileCamTrigger>();
  EXPECT_TRUE(gm.MissileCam->activeSelf());
  sw.SetActive(false);
  EXPECT_FALSE(gm.MissileCam->activeSelf());
  sw.SetActive(true);
  EXPECT_TRUE(gm.MissileCam->activeSelf());
}

TEST(GameManager, InstanceIsClearedWithItsScene) {
  {
    MissionWorld w;
    w.Start(1);
    EXPECT_NE(GameManager::instance, nullptr);
    // The scene is unloaded while the MissionWorld is still alive, so it is the unloading that
    // clears the pointer and not the end of the test world.
    w.engine.scenes().UnloadAll();
    EXPECT_EQ(GameManager::instance, nullptr);
  }
}

}  // namespace
}  // namespace rb::test
