// The message, timed-effect and prompt components of a mission, driven through
// activation and the game clock.

#include <gtest/gtest.h>

#include "MissionScene.h"
#include "missions/FadeInOut.h"
#include "missions/InformationBoxActivator.h"
#include "missions/TimedDeactivate.h"
#include "missions/TransformationPrompt.h"
#include "missions/UserMessages.h"
#include "missions/WinTrailActivator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rb::test {
namespace {

// Counts activations, which shows whether a stage was switched on again or merely stayed on.
struct EnableCounter : Component {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST(TransformationPrompt, ClosingReactivatesTheCurrentStageOnceInProgression) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  GameObject* stage = w.Find("Levels/Level1/Stage0");
  auto& counter = stage->AddComponent<EnableCounter>();
  // Closed by hand, so that finding it active later proves the prompt reopened it.
  stage->SetActive(false);

  GameObject& prompt = CreateGameObject("TransformationPrompt");
  prompt.AddComponent<TransformationPrompt>();
  // The two steps, 3.9 s and then 0.2 s, place the closing between 3.9 and 4.1 s.
  w.Step(3.9f);
  EXPECT_TRUE(prompt.activeSelf());
  EXPECT_FALSE(stage->activeSelf());
  w.Step(0.2f);
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_TRUE(stage->activeSelf());
  // One enable came from adding the counter to the active stage, the other from the prompt
  // closing.
  EXPECT_EQ(counter.enables, 2);

  // Shown and closed again: the stage is left as it is.
  stage->SetActive(false);
  // The prompt reopens the stage only the first time it closes, so this second showing must leave
  // the stage off.
  prompt.SetActive(true);
  w.Step(4.5f);
  EXPECT_FALSE(prompt.activeSelf());
  EXPECT_FALSE(stage->activeSelf());
  EXPECT_EQ(gm.ActiveLevel->currentCheckpoint(), 0);
}

TEST(TransformationPrompt, ClosingInFreeModeDoesNothingFurther) {
  MissionWorld w;
  w.Start(2);
  w.Play();
  GameObject& prompt = CreateGameObject("TransformationPrompt");
  prompt.AddComponent<TransformationPrompt>();
  w.Step(4.5f);
  EXPECT_FALSE(prompt.activeSelf());
  // Free mode leaves the whole level tree inactive, so the prompt has no current stage to reopen;
  // FindAny is needed to reach these objects.
  EXPECT_FALSE(w.FindAny("Levels/Level1")->activeSelf());
  EXPECT_FALSE(w.FindAny("Levels/Level1/Stage0")->activeSelf());
}

TEST(TransformationPrompt, ItsDelayStandsStillWhileThePauseScreenIsUp) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  GameObject& prompt = CreateGameObject("TransformationPrompt");
  prompt.AddComponent<TransformationPrompt>();
  w.Step(2.0f);
  gm.Pause();
  w.Step(10.0f);
  EXPECT_TRUE(prompt.activeSelf());
  gm.Resume();
  // 2.0 s before the pause and 2.1 s after it make 4.1 s of game time, just past the delay. Had
  // the 10 s of pause counted, the prompt would have closed before the check above.
  w.Step(2.1f);
  EXPECT_FALSE(prompt.activeSelf());
}

TEST(UserMessages, ShowTheMessageOfEachServiceThatIsOn) {
  struct Case {
    bool onEnable, onDisable;
    const char* afterEnable;  // information text, "" if the box stays closed
    const char* afterDisable;
  };
  // In the second case the text stays "Go!" after closing: without a disable message the earlier
  // one is left in place, not cleared.
  for (const Case& c : {Case{true, true, "Go!", "Done!"}, Case{true, false, "Go!", "Go!"},
                        Case{false, true, "", "Done!"}, Case{false, false, "", ""}}) {
    MissionWorld w;
    GameManager& gm = w.Start(1);
    w.Play();
    GameObject& holder = CreateGameObject("Stage");
    // Deactivated before the component is added, so its first activation comes after the messages
    // and switches are set.
    holder.SetActive(false);
    auto& m = holder.AddComponent<UserMessages>();
    m.EnableMessageService = c.onEnable;
    m.EnableMessage = "Go!";
    m.DisableMessageService = c.onDisable;
    m.DisableMessage = "Done!";
    for (int round = 0; round < 2; ++round) {  // repeats on every activation
      // Text and box are reset each round, so the second round cannot pass on what the first left
      // behind.
      gm.InformationText->SetText("");
      gm.InformationBox->SetActive(false);
      holder.SetActive(true);
      EXPECT_EQ(gm.InformationText->text, c.afterEnable);
      // Compares the first character with the terminator: an empty expected text means the box
      // must stay closed.
      EXPECT_EQ(gm.InformationBox->activeSelf(), *c.afterEnable != 0);
      holder.SetActive(false);
      EXPECT_EQ(gm.InformationText->text, c.afterDisable);
      EXPECT_EQ(gm.InformationBox->activeSelf(), *c.afterEnable != 0 || *c.afterDisable != 0);
    }
  }
}

TEST(InformationBoxActivator, ShowsItsMessageOnceWhenItsObjectFirstRuns) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  GameObject& stage = CreateGameObject("Stage");
  stage.SetActive(false);
  stage.AddComponent<InformationBoxActivator>().Message = "Find the passengers";
  w.Step(1.0f);
  EXPECT_FALSE(gm.InformationBox->activeSelf());
  stage.SetActive(true);
  // Activation alone is not relied on here: the message is due once the object has run a frame.
  w.Step(1.0f / 60.0f);
  EXPECT_TRUE(gm.InformationBox->activeSelf());
  EXPECT_EQ(gm.InformationText->text, "Find the passengers");
  // Clearing the text exposes a repeat: a second activation must leave it empty.
  gm.InformationText->SetText("");
  stage.SetActive(false);
  stage.SetActive(true);
  w.Step(0.5f);
  EXPECT_EQ(gm.InformationText->text, "");
}

TEST(TimedDeactivate, ClosesItsObjectAfterItsTimeEveryTimeItShows) {
  MissionWorld w;
  w.Start(1);
  w.Play();
  GameObject& window = CreateGameObject("Window");
  window.SetActive(false);
  window.AddComponent<TimedDeactivate>().DeactivateDelay = 2.0f;
  for (int round = 0; round < 2; ++round) {
    window.SetActive(true);
    w.Step(1.9f);
    EXPECT_TRUE(window.activeSelf()) << round;
    w.Step(0.2f);
    EXPECT_FALSE(window.activeSelf()) << round;
  }
  // Closed early and shown again: the earlier showing's call does not cut it short.
  window.SetActive(true);
  // Shown at 0 s, closed at 1.0 and shown again at 1.5. The first showing's call would fall at
  // 2.0, yet the window is still open at 2.5; its own call falls at 3.5, so it is closed at 3.6.
  w.Step(1.0f);
  window.SetActive(false);
  w.Step(0.5f);
  window.SetActive(true);
  w.Step(1.0f);
  EXPECT_TRUE(window.activeSelf());
  w.Step(1.1f);
  EXPECT_FALSE(window.activeSelf());
}

TEST(WinTrailActivator, TheTrailFollowsItsParent) {
  MissionWorld w;
  w.Start(1);
  GameObject& holder = CreateGameObject("Holder");
  GameObject& trail = CreateGameObject("Trail", &holder.transform());
  trail.SetActive(false);
  // The holder is off while the component is added, so the activation below is the first one it
  // sees.
  holder.SetActive(false);
  holder.AddComponent<WinTrailActivator>();
  holder.SetActive(true);
  EXPECT_TRUE(trail.activeSelf());
  holder.SetActive(false);
  // Checks activeSelf because activeInHierarchy would be false under a closed parent anyway; this
  // proves the trail itself was switched off.
  EXPECT_FALSE(trail.activeSelf());
}

TEST(FadeInOut, TheFaderIsFullyDarkWhileTheStageChanges) {
  MissionWorld w;
  GameManager& gm = w.Start(1);
  w.Play();
  // The fader screen is still inactive here, so both components are in place before ActivateFader
  // first shows it.
  Image& image = gm.Fader->AddComponent<Image>();
  gm.Fader->AddComponent<FadeInOut>();
  gm.ActivateFader();
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  w.Step(0.3f);
  EXPECT_GT(image.color.a, 0.3f);
  EXPECT_LT(image.color.a, 0.7f);
  w.Step(1.2f);  // 1.5 s: the checkpoint's stage change
  EXPECT_FLOAT_EQ(image.color.a, 1.0f);
  // At 2.8 s the fader is on its way back to clear, and by 3.0 s it has closed itself.
  w.Step(1.3f);
  EXPECT_LT(image.color.a, 0.5f);
  w.Step(0.2f);
  EXPECT_FALSE(gm.Fader->activeSelf());
}

}  // namespace
}  // namespace rb::test
