// The pause keys and the window: Pause pauses and resumes a mission being
// played, the back button steps out of the pause screens, and a window that
// loses the player pauses a mission being played (never its other screens).
#include <gtest/gtest.h>

#include "MissionScene.h"
#include "missions/MissionPause.h"

namespace rb::test {
namespace {

struct Paused {
  MissionWorld w;
  MissionPause* pause = nullptr;
  GameObject* help = nullptr;

  Paused() {
    w.Start(1);
    Scene& scene = *w.engine.activeScene();
    pause = &scene.CreateObject("MissionPause").AddComponent<MissionPause>();
    help = &scene.CreateObject("ControlsHelp", &w.gm().PauseScreen->transform());
    help->SetActive(false);
    pause->ControlsHelp = *help;
    w.Step(0.1f);
  }
  void Tap(const char* button) {
    w.engine.input().SetButton(InputSource::Device, button, true);
    w.engine.input().SetButton(InputSource::Device, button, false);
    w.Step(1.0f / 60.0f);
  }
  void LoseFocus() {
    w.engine.input().NoteFocusLost();
    w.Step(1.0f / 60.0f);
  }
  MissionPhase phase() const { return w.gm().phase(); }
};

TEST(MissionPause, LosingTheWindowPausesOnlyAMissionBeingPlayed) {
  Paused p;
  p.LoseFocus();
  EXPECT_EQ(p.phase(), MissionPhase::LevelStart) << "the start screen stays as it is";
  p.Tap("Pause");
  EXPECT_EQ(p.phase(), MissionPhase::LevelStart);
  p.w.Play();
  p.w.Step(0.1f);
  p.LoseFocus();
  EXPECT_EQ(p.phase(), MissionPhase::Paused);
  p.w.Step(2.0f);
  p.LoseFocus();  // again while paused: still paused, not resumed
  EXPECT_EQ(p.phase(), MissionPhase::Paused);
}

TEST(MissionPause, PauseTogglesAndBackStepsOutOfThePauseScreens) {
  Paused p;
  p.w.Play();
  p.w.Step(0.1f);
  p.Tap("Cancel");
  EXPECT_EQ(p.phase(), MissionPhase::Playing) << "back in play does not pause";
  for (int i = 0; i < 4; ++i) {
    p.Tap("Pause");
    EXPECT_EQ(p.phase(), i % 2 == 0 ? MissionPhase::Paused : MissionPhase::Playing) << i;
  }
  p.Tap("Pause");
  p.help->SetActive(true);
  p.Tap("Cancel");
  EXPECT_FALSE(p.help->activeSelf());
  EXPECT_EQ(p.phase(), MissionPhase::Paused) << "from the help back to the pause screen";
  p.Tap("Cancel");
  EXPECT_EQ(p.phase(), MissionPhase::Playing);
}

}  // namespace
}  // namespace rb::test
