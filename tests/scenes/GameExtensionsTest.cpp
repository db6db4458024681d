// What the game adds to the app: --mode and --level stored as the menus would
// store them before the first scene reads them (and again after a first
// launch's boot scene has written its defaults), and their bad values refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/AppExtensions.h"
#include "platform/app/AppRun.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TestFolder.h"
#include "scenes/GameExtensions.h"
#include "scenes/city/LevelFile.h"
#include "scenes/city/LevelMarks.h"

namespace rb {
namespace {

using testing_support::AppResult;
using testing_support::RunAppWith;
using testing_support::TestFolder;

// Runs the app in-process on a one-object probe scene and looks at what the flags left in the
// preferences. The probe's Awake copies the selections into the global seen, showing what a first
// scene finds, while Stored starts another run on the same data folder to print what was saved.
// SetUp puts seen back to -1 and registers the extensions before each test, and TearDown clears
// them so that they do not leak into other tests.
struct SeenAtAwake {
  int mode = -1, level = -1;
};
SeenAtAwake seen;

// A first scene that notes the selections it wakes to, and, like the boot
// scene of a first launch, may write defaults over them.
std::vector<SceneDefinition> ProbeList(bool writesDefaults) {
  return {{"First", [writesDefaults](Scene& s) {
             struct Probe : Component {
               bool writesDefaults = false;
               void Awake() override {
                 // An unset key reads as 0, as the case without flags expects, so a -1 left in
                 // seen can only mean that no probe woke.
                 seen = {Prefs::GetInt("SelectedMode"), Prefs::GetInt("CurrentLevel")};
                 if (!writesDefaults) return;
                 Prefs::SetInt("SelectedMode", 1);
                 Prefs::SetInt("CurrentLevel", 1);
               }
             };
             // The field is set once AddComponent has returned, so it takes effect only if Awake
             // runs after this line.
             s.CreateObject("Probe").AddComponent<Probe>().writesDefaults = writesDefaults;
           }}};
}

class GameExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = {};
    RegisterGameExtensions();
    RegisterGameExtensions();  // a second call adds nothing
  }
  void TearDown() override { ClearAppExtensions(); }

  // Uses a probe that writes no defaults, so this run cannot alter the selections it reports.
  // Check seen before calling it, as a further run may overwrite it.
  std::string Stored(const std::string& folder) {
    AppResult r = RunAppWith({"--print-prefs", "--data-dir", folder}, ProbeList(false));
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  }
};

TEST_F(GameExtensionsTest, ModeAndLevelAreStoredBeforeTheFirstSceneWakes) {
  struct Case {
    std::vector<std::string> flags;
    int mode, level;
    const char* stored;
  };
  // A level given alone also stores mode 1, while a mode given alone leaves the level unset.
  const Case cases[] = {
      {{}, 0, 0, ""},
      {{"--mode", "free"}, 2, 0, "SelectedMode=2\n"},
      {{"--mode", "progression", "--level", "7"}, 1, 7, "CurrentLevel=7\nSelectedMode=1\n"},
      {{"--level", "4"}, 1, 4, "CurrentLevel=4\nSelectedMode=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new folder for each case keeps one case's stored selections out of the next.
    TestFolder own;
    std::vector<std::string> args = {"--headless", "--seconds", "0.1", "--data-dir", own.path()};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    AppResult r = RunAppWith(args, ProbeList(false));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(seen.mode, c.mode);
    EXPECT_EQ(seen.level, c.level);
    EXPECT_EQ(Stored(own.path()), c.stored);
  }
}

TEST_F(GameExtensionsTest, TheFlagsOutliveAFirstSceneThatWritesItsOwnDefaults) {
  TestFolder own;
  AppResult r = RunAppWith(
      {"--headless", "--seconds", "0.1", "--data-dir", own.path(), "--mode", "free", "--level", "3"}, ProbeList(true));
  ASSERT_EQ(r.code, 0) << r.err;
  // The probe sets both keys to 1 as it wakes, so 3 and 2 here show that the flags were stored
  // again after that.
  EXPECT_EQ(Stored(own.path()), "CurrentLevel=3\nSelectedMode=2\n");
}

TEST_F(GameExtensionsTest, ABadModeOrLevelIsOneMessageNamingTheFlag) {
  // Taken from the level file so that it stays one past the end: with 50 levels it is 51.
  const std::string beyond = std::to_string(ShippedLevelCount() + 1);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is matched as a part of the error output. "Free" is refused because mode names
  // are case-sensitive.
  const Case cases[] = {
      {{"--mode", "arcade"}, "--mode: must be progression or free"},
      {{"--mode", "Free"}, "--mode"},
      {{"--level", "0"}, "--level"},
      {{"--level", "2.5"}, "--level"},
      {{"--level", beyond},
       "there is no level " + beyond + ": " + LevelFilePath() + " defines levels 1 to " +
           std::to_string(ShippedLevelCount())},
      {{"--level", "1000000"}, "there is no level 1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestFolder own;
    std::vector<std::string> args = {"--headless", "--data-dir", own.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    AppResult r = RunAppWith(args, ProbeList(false));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Counting line breaks keeps the refusal short; a long usage text would fail here.
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    // Because seen is reset once per test and not per case, a probe waking in one case would also
    // fail the later ones.
    EXPECT_EQ(seen.mode, -1);  // no scene woke
  }
}

}  // namespace
}  // namespace rb
