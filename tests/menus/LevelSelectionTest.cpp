// The mode and level screens: unlocking, the stored choices and the mode
// screen's silence.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MenuWorld.h"
#include "menus/LevelSelection.h"
#include "menus/ModeSelection.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TestFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/city/LevelFile.h"
#include "scenes/city/LevelMarks.h"
#include "scenes/screens/MenuScenes.h"

namespace rb::test {
namespace {

// The lock look of one level button: button, caption, two lock marks.
struct LevelLook {
  // The first two are true on an unlocked level and the last two on a locked one. They are kept
  // apart so that a half-unlocked button is noticed.
  bool button, caption, shade, lock;
};
// Children are taken by index: 1 is the caption, 2 and 3 the lock marks. Reordering them in the
// scene breaks this helper. Button and caption are judged by whether the component is enabled, the
// marks by whether their object is active.
LevelLook LookOf(MenuWorld& world, int level) {
  GameObject& b = world.Find("TaskButtonPress" + std::to_string(level));
  Transform& t = b.transform();
  return {b.GetComponent<Button>()->enabled(), t.GetChild(1)->gameObject().GetComponent<Text>()->enabled(),
          t.GetChild(2)->gameObject().activeSelf(), t.GetChild(3)->gameObject().activeSelf()};
}

// The shipped level file cut down to its first `count` levels, in `folder`.
std::string ShorterLevelFile(const testing_support::TestFolder& folder, size_t count) {
  nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(DefaultLevelFilePath()));
  // Erases from index count to the end, so a count of 3 keeps entries 0, 1 and 2. The count must
  // not be larger than the number of levels in the file, or the start iterator would lie past the
  // end.
  doc["levels"].erase(doc["levels"].begin() + static_cast<std::ptrdiff_t>(count), doc["levels"].end());
  std::string path = folder / "levels.json";
  testing_support::WriteFile(path, doc.dump());
  return path;
}

TEST(LevelSelectionTest, ButtonsUpToLevelsUnlockedAreUnlockedAndTheRestStayLocked) {
  // Never past the levels the file ships: winning the last one stores one
  // past it, and that button would only lead to a mission that cannot start.
  // The shipped file fills every button; a shorter one leaves the rest locked.
  testing_support::TestFolder folder;
  // The folder must outlive the loop below, which reads this file again for each world it opens.
  const std::string shorter = ShorterLevelFile(folder, 3);
  for (const std::string& file : {std::string(), shorter}) {
    // The path has to be set before the levels are counted and before the screen is opened, since
    // both depend on the chosen file.
    SetLevelFilePath(file);
    const int shipped = ShippedLevelCount();
    SCOPED_TRACE(std::to_string(shipped) + " levels in the file");
    ASSERT_EQ(shipped, file.empty() ? kLevelButtonCount : 3);
    struct Case {
      int stored;
      int unlocked;
    };
    // The number unlocked is the stored value held between 0 and the levels in the file. With
    // three levels, a stored -4 opens none, 3 opens three, and 4, 50 and 900 still open three.
    for (Case c : {Case{-4, 0}, Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{shipped, shipped}, Case{shipped + 1, shipped},
                   Case{50, std::min(50, shipped)}, Case{900, shipped}}) {
      SCOPED_TRACE("LevelsUnlocked " + std::to_string(c.stored));
      MenuWorld world;
      Prefs::SetInt("LevelsUnlocked", c.stored);
      world.Open("LevelSelection");
      // Runs over every button on the screen, not just the levels in the file, so the buttons past
      // a short file are checked to be locked.
      for (int level = 1; level <= kLevelButtonCount; ++level) {
        LevelLook look = LookOf(world, level);
        bool open = level <= c.unlocked;
        ASSERT_EQ(look.button, open) << "level " << level;
        ASSERT_EQ(look.caption, open) << "level " << level;
        ASSERT_EQ(look.shade, !open) << "level " << level;
        ASSERT_EQ(look.lock, !open) << "level " << level;
      }
      // With every level of the file won, the screen says so instead of asking for one more win.
      bool allWon = c.stored > shipped;
      // A level counts as won once the stored value has moved past it. With three levels, a stored
      // 3 means the third is open but not yet won, so the usual hint stays; 4 means it is won. The
      // text then depends on whether the file still leaves some buttons without a level.
      const char* hint = !allWon                       ? "Win a level to unlock the next one."
                         : shipped < kLevelButtonCount ? "Every level won! More are on the way."
                                                       : "Every level won! The city is safe.";
      EXPECT_EQ(world.Find("Hint").GetComponent<Text>()->text, hint);
    }
  }
  // The path is kept outside this test, so it is reset before the folder holding the shorter file
  // is removed.
  SetLevelFilePath("");
}

// The marks are drawn from a number stored per level and not from the unlock count. The cases take
// both ends of the list, levels 1 and 50, so a key that is off by one would show up.
TEST(LevelSelectionTest, EachLevelShowsTheMarksStoredUnderItsKey) {
  MenuWorld world;
  Prefs::SetInt("LevelsUnlocked", 51);  // the career won
  struct Case {
    int level, stored, lit;
  };
  // A number above 3 lights no marks at all rather than being cut down to 3, which is why a stored
  // 7 gives 0.
  const Case cases[] = {{1, 3, 3},  {2, 2, 2}, {3, 1, 1}, {4, 0, 0}, {5, 7, 0} /* out of range: no marks */,
                        {49, 2, 2}, {50, 3, 3}};
  // All of the keys are written before the screen opens, because it reads them while it is set up.
  for (const Case& c : cases) Prefs::SetInt(LevelAccomplishmentKey(c.level), c.stored);
  world.Open("LevelSelection");
  for (const Case& c : cases) {
    Transform* marks = world.Find("TaskButtonPress" + std::to_string(c.level)).transform().Find("Marks");
    ASSERT_NE(marks, nullptr) << "level " << c.level;
    // Marks that are not lit stay in place with their image disabled, so the enabled images are
    // counted instead of the children.
    int lit = 0;
    for (int m = 0; m < marks->childCount(); ++m)
      lit += marks->GetChild(m)->gameObject().GetComponent<Image>()->enabled();
    EXPECT_EQ(lit, c.lit) << "level " << c.level;
  }
}

// The mission reads CurrentLevel to know what to start, so the number has to be in the store
// before the load begins. A tap on a locked level must change neither the number nor the screen.
TEST(LevelSelectionTest, ALockedLevelIgnoresTapsAndAnUnlockedOneStoresItsNumberBeforeLoading) {
  MenuWorld world;
  Prefs::SetInt("LevelsUnlocked", 3);
  Prefs::SetInt("CurrentLevel", 1);
  world.Open("LevelSelection");
  world.Frame();
  world.Tap("TaskButtonPress4");
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 1);
  EXPECT_FALSE(world.Get<LevelSelection>("LevelSelection").isLoading());

  world.Tap("TaskButtonPress3");
  // Checked with no frame run in between by the test and before the next scene is up, which shows
  // that the tap itself stores the number.
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
  EXPECT_TRUE(world.Find("LoadingDialog").activeSelf());
  EXPECT_TRUE(world.RunUntilScene("GamePlay"));
  EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
}

// The two level handlers are called directly, one straight after the other. The second call comes
// when the first has already asked for a scene, and it still clicks, which gives 2 with sound on.
TEST(LevelSelectionTest, WithSoundOffNeitherLevelScreenButtonClicksAndTheModeScreenNeverDoes) {
  for (int sfx : {0, 1}) {
    SCOPED_TRACE(sfx);
    MenuWorld world;
    Prefs::SetInt("SFXPlayerActive", sfx);
    Prefs::SetInt("LevelsUnlocked", 1);
    world.Open("ModeSelection");
    world.Frame();
    world.Tap("SelectMode1");
    ASSERT_TRUE(world.RunUntilScene("LevelSelection"));
    // Holds for both values of the setting, so the silence belongs to the screen and does not come
    // from sound being off.
    EXPECT_EQ(ClickPlays(), 0) << "the mode screen has no click";
    auto& levels = world.Get<LevelSelection>("LevelSelection");
    levels.BackButtonMain();
    levels.TaskButtonPress(1);
    EXPECT_EQ(ClickPlays(), sfx == 1 ? 2 : 0);
  }
}

// Next turns the stored mode into a scene. A number that belongs to no mode, here 7, starts no
// load and shows no loading dialog, so the player can still choose.
TEST(LevelSelectionTest, AnUnknownStoredModeKeepsThePlayerOnTheModeScreen) {
  MenuWorld world;
  Prefs::SetInt("SelectedMode", 7);
  world.Open("ModeSelection");
  auto& modes = world.Get<ModeSelection>("ModeSelection");
  modes.Next();
  // Ten frames give a wrongly started load the time to finish and change the scene name.
  for (int i = 0; i < 10; ++i) world.Frame();
  EXPECT_EQ(world.sceneName(), "ModeSelection");
  EXPECT_FALSE(modes.isLoading());
  EXPECT_FALSE(world.Find("LoadingDialog").activeSelf());
  // Next alone acts on what is stored.
  Prefs::SetInt("SelectedMode", 2);
  // The same screen object now moves on, so the mode is read at each call and a refused one leaves
  // nothing blocked.
  modes.Next();
  EXPECT_TRUE(world.Find("LoadingDialog").activeSelf());
  EXPECT_TRUE(world.RunUntilScene("GamePlay"));
}

// The whole list is compared, so a report repeated on a later frame, a missing one or a different
// order fails.
TEST(LevelSelectionTest, EachScreenReportsItsStartOnce) {
  MenuWorld world;
  Prefs::SetInt("LevelsUnlocked", 2);
  world.Open("ModeSelection");
  world.Frame();
  world.Tap("SelectMode1");
  ASSERT_TRUE(world.RunUntilScene("LevelSelection"));
  world.Frame();
  EXPECT_EQ(Events(), (std::vector<std::string>{"Start Mode Selection", "Start Level Selection"}));
}

// The balance is stored before the screen opens, because the box takes its text from it during
// set-up.
TEST(LevelSelectionTest, TheCashBoxShowsTheBalanceOnBothScreens) {
  for (const char* screen : {"ModeSelection", "LevelSelection"}) {
    MenuWorld world;
    Prefs::SetInt("Cash", 4750);
    world.Open(screen);
    EXPECT_EQ(world.Get<Text>("CashBoxText").text, "4750") << screen;
  }
}

}  // namespace
}  // namespace rb::test
