// The way from the main menu into a mission, tapped through the real screens.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "platform/audio/AudioRecord.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefStore.h"
#include "platform/storage/TestFolder.h"
#include "platform/ui/UiRecord.h"

namespace rb::test {
namespace {

// Follows one choice across three screens, where each must store its part before the next scene
// loads: the mode screen stores SelectedMode and the level screen CurrentLevel.
TEST(FlowTest, PlayThenProgressionThenLevelTwoStartsLevelTwo) {
  struct Case {
    int sfx;
    int clicks;  // the main menu's play and the level button; the mode screen never clicks
  };
  for (Case c : {Case{0, 0}, Case{1, 2}}) {
    SCOPED_TRACE("SFXPlayerActive " + std::to_string(c.sfx));
    MenuWorld world;
    // The store on disk, as the game runs it.
    testing_support::TestFolder folder;
    // Installed after the world is set up, so that this store is the one in use, and before the
    // settings are written, so that they go to the file.
    Prefs::Install(OpenSqlitePrefStore(folder.path()));
    Prefs::SetInt("SFXPlayerActive", c.sfx);
    // Level 2 has to be unlocked for its button to react, and CurrentLevel starts at another
    // number so that the 2 read at the end must come from the tap.
    Prefs::SetInt("LevelsUnlocked", 3);
    Prefs::SetInt("CurrentLevel", 1);
    world.Open("MainMenu");
    world.Frame();

    world.Tap("PlayButton");
    ASSERT_TRUE(world.RunUntilScene("ModeSelection")) << world.sceneName();
    world.Frame();
    world.Tap("SelectMode1");
    ASSERT_TRUE(world.RunUntilScene("LevelSelection")) << world.sceneName();
    world.Frame();
    world.Tap("TaskButtonPress2");
    // Counted before the mission scene takes over, which has sounds of its own.
    const int clicksFromScreens = ClickPlays();
    // Kept as a copy, since the mission scene adds plays to the record and only those of the menu
    // screens are judged below.
    const std::vector<AudioPlay> screenPlays = AudioRecord::plays();
    ASSERT_TRUE(world.RunUntilScene("GamePlay")) << world.sceneName();

    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
    EXPECT_EQ(Prefs::GetInt("SelectedMode"), 1);
    EXPECT_EQ(clicksFromScreens, c.clicks);
    // What the next launch reads back from the file.
    auto onDisk = ReadSqlitePrefStore(folder.path());
    EXPECT_EQ(onDisk->GetInt("CurrentLevel"), 2);
    EXPECT_EQ(onDisk->GetInt("SelectedMode"), 1);
    // The folder is declared after the world and so is destroyed before it. Switching to a memory
    // store first means that no open database is left pointing into a deleted folder.
    Prefs::Install(MakeMemoryPrefStore());
    for (const AudioPlay& play : screenPlays)
      if (play.clip == "Click") {
        // Clicks play at full gain, with no volume of the source or the listener lowering them.
        EXPECT_EQ(play.gain, 1.0f) << play.source;
      }
  }
}

// Each screen is opened directly, without the ones before it, so a stored mode of 0 means that
// nothing wrote it. Only the two mode buttons store a mode; starting a level or going back leaves
// it as it was.
TEST(FlowTest, EveryScreenLeadsWhereItsButtonSays) {
  struct Case {
    const char* from;
    const char* button;
    const char* to;
    int storedMode;  // "SelectedMode" afterwards
  };
  const Case cases[] = {
      {"MainMenu", "PlayButton", "ModeSelection", 0},        {"ModeSelection", "SelectMode1", "LevelSelection", 1},
      {"ModeSelection", "SelectMode2", "GamePlay", 2},       {"ModeSelection", "BackFromModes", "MainMenu", 0},
      {"LevelSelection", "TaskButtonPress1", "GamePlay", 0}, {"LevelSelection", "BackButtonMain", "ModeSelection", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.button);
    MenuWorld world;
    // Without this the level button would be locked and the case starting from TaskButtonPress1
    // would never leave its screen.
    Prefs::SetInt("LevelsUnlocked", 1);
    world.Open(c.from);
    world.Frame();
    world.Tap(c.button);
    EXPECT_TRUE(world.RunUntilScene(c.to)) << "ended in " << world.sceneName();
    EXPECT_EQ(Prefs::GetInt("SelectedMode"), c.storedMode);
  }
}

// One press does one thing: it closes the dialog that is open, or opens the exit dialog on the
// bare menu, or goes back a screen. A press with the exit dialog open counts as staying, so the
// key alone never quits from here.
TEST(FlowTest, TheBackKeyClosesDialogsFirstThenLeavesTheScreen) {
  MenuWorld world;
  Prefs::SetInt("LevelsUnlocked", 1);
  world.Open("MainMenu");
  world.Frame();
  world.Tap("SettingsButton");
  world.PressBack();
  EXPECT_FALSE(world.Find("SettingsPanel").activeSelf());
  // The press that closed the settings must not go on to open the exit dialog as well.
  EXPECT_FALSE(world.Find("ExitMenu").activeSelf());
  world.PressBack();
  EXPECT_TRUE(world.Find("ExitMenu").activeSelf()) << "on the bare menu it asks whether to leave";
  world.PressBack();
  EXPECT_FALSE(world.Find("ExitMenu").activeSelf());
  EXPECT_FALSE(Device::quitRequested());

  world.Tap("PlayButton");
  ASSERT_TRUE(world.RunUntilScene("ModeSelection"));
  world.PressBack();
  EXPECT_TRUE(world.RunUntilScene("MainMenu"));

  // While a screen is loading the key does nothing.
  MenuWorld slow({{"ModeSelection", [](Scene& s) {
                     s.CreateObject("Stage");
                     // Four load steps stretch the load over several frames, so that the second
                     // press arrives while the loading dialog is still up.
                     for (int i = 0; i < 4; ++i) s.AddLoadStep({"part", 1.0f, false, [](auto&) {}});
                   }}});
  slow.Open("LevelSelection");
  slow.Frame();
  slow.PressBack();
  EXPECT_TRUE(slow.Find("LoadingDialog").activeSelf());
  slow.PressBack();
  // The back key works by clicking the screen's own back button, so the click record shows whether
  // a press was acted on. Two presses with one click mean that the second was ignored.
  EXPECT_EQ(UiRecord::Get().Count(UiRecordEntry::Kind::Click, "/BackButtonMain"), 1);
  EXPECT_TRUE(slow.RunUntilScene("ModeSelection"));
}

}  // namespace
}  // namespace rb::test
