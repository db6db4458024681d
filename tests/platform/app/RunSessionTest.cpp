// A run from the command line to the exit code: the stores in the data
// folder, the selections written before the first scene, how long a run goes,
// the script's timing, the status line and the errors that stop a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "AppRun.h"
#include "platform/app/AppExtensions.h"
#include "platform/app/RunSession.h"
#include "platform/app/StatusLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/InputBindings.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TestFolder.h"

namespace rb {
namespace {

using testing_support::AppResult;
using testing_support::RunAppWith;
using testing_support::TestFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// What the probe scene saw; reset by each test.
struct Seen {
  // Goes up once per Update, so after a run it is the number of frames the probe took part in.
  int updates = 0;
  // -1 means that no Awake has filled these in.
  int selectedModeAtAwake = -1, currentLevelAtAwake = -1;
  float firstRandom = -1.0f;
  // Run times in unscaled seconds. A negative value means not seen yet, which is how Update keeps
  // the first sighting and ignores later ones.
  double fireDownAt = -1, fireUpAt = -1, axisAt = -1;
  float axisValue = 0.0f;
  // Overwritten in each Update, so what remains is the scaled game time of the last frame.
  double gameTimeAtEnd = -1;
};
// The app builds its scenes inside RunAppWith, so a test has no handle on the components. They
// report through this global, which can still be read once the run is over.
Seen seen;

// Records what a component can observe of a run: preferences and the first random value in Awake,
// then frames, input and clocks in Update. The two settings are filled in by the tune function of
// ProbeList.
struct Probe : Component {
  bool freezeTime = false;
  int quitAfter = 0;  // > 0: ask the device to quit after this many frames
  void Awake() override {
    seen.selectedModeAtAwake = Prefs::GetInt("SelectedMode");
    seen.currentLevelAtAwake = Prefs::GetInt("CurrentLevel");
    seen.firstRandom = Random::value();
  }
  // By the time Start runs, the first frame has already been added to game time, so a frozen run
  // shows 1/60 s and not 0.
  void Start() override {
    if (freezeTime) Time::SetTimeScale(0.0f);
  }
  void Update() override {
    ++seen.updates;
    Input& in = Engine::Current().input();
    // Unscaled time keeps moving at time scale 0, so input can be timed even when freezeTime is
    // set.
    double now = Time::unscaledTime();
    if (in.GetButtonDown("Fire") && seen.fireDownAt < 0) seen.fireDownAt = now;
    if (in.GetButtonUp("Fire") && seen.fireUpAt < 0) seen.fireUpAt = now;
    if (in.GetAxis("Horizontal") != 0 && seen.axisAt < 0) {
      seen.axisAt = now;
      seen.axisValue = in.GetAxis("Horizontal");
    }
    seen.gameTimeAtEnd = Time::time();
    // Testing for equality makes the request once, in the chosen frame.
    if (quitAfter > 0 && seen.updates == quitAfter) Device::Quit();
  }
};

// Builds a two-scene list. A run without --scene starts in First, where the probe lives; Second
// gives the tests a second name and a count of 2 to look for. The scene function keeps its own
// copy of tune and calls it, if there is one, on the newly added probe.
std::vector<SceneDefinition> ProbeList(std::function<void(Probe&)> tune = {}) {
  return {{"First",
           [tune](Scene& s) {
             Probe& p = s.CreateObject("Probe").AddComponent<Probe>();
             if (tune) tune(p);
           }},
          {"Second", [](Scene& s) { s.CreateObject("Empty"); }}};
}

// The preference store of a data folder, as --print-prefs shows it.
std::string StoredPrefs(const std::string& folder) {
  // Reads the folder through a second run of the app, so the result is what was really stored
  // there and not what the test's own Prefs holds. The check is an EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  AppResult r = RunAppWith({"--print-prefs", "--data-dir", folder}, ProbeList());
  EXPECT_EQ(r.code, 0) << r.err;
  return r.out;
}

// Each test gets a fresh folder and a clean record. Options, preludes, setups, run modes and
// reporters are registered globally, so TearDown clears them; otherwise one test's extensions
// would act in the next.
class RunSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { seen = Seen{}; }
  void TearDown() override { ClearAppExtensions(); }
  // Must stay above data, whose initializer uses it: members are initialized in the order they are
  // declared.
  TestFolder folder;
  // Just a path. The fixture does not create the folder, so finding it on disk means that a run
  // did.
  std::string data = folder / "data";
};

TEST_F(RunSessionTest, AHeadlessRunStepsSixtiethsForItsSecondsAndEndsWithTheStatusLine) {
  struct Case {
    std::vector<std::string> seconds;
    int frames;
  };
  // Frames are seconds times 60: 2 s gives 120 and 0.5 s gives 30. With no --seconds the default
  // of 60 s gives 3600.
  const Case cases[] = {{{}, 3600}, {{"--seconds", "2"}, 120}, {{"--seconds", "0.5"}, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    // SetUp runs once per test, not once per case, so the frame count has to be cleared here.
    seen = Seen{};
    std::vector<std::string> args = {"--headless", "--data-dir", data};
    args.insert(args.end(), c.seconds.begin(), c.seconds.end());
    AppResult r = RunAppWith(args, ProbeList());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(seen.updates, c.frames);
    EXPECT_EQ(r.LastLine(), "status scene=First");  // no game has registered its fields
  }
  EXPECT_TRUE(fs::exists(data + "/prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(data + "/analytics.sqlite3"));
}

TEST_F(RunSessionTest, PreludesRunBeforeTheFirstSceneWakesAndSetupsAfter) {
  // A boot scene that writes its own first-run value over what a prelude stored.
  std::vector<SceneDefinition> list = {{"Boot", [](Scene& s) {
                                          struct Defaults : Component {
                                            void Awake() override {
                                              seen.selectedModeAtAwake = Prefs::GetInt("SelectedMode");
                                              Prefs::SetInt("SelectedMode", 1);
                                            }
                                          };
                                          s.CreateObject("Boot").AddComponent<Defaults>();
                                        }}};
  // The empty braces stand where the "levels" option further down passes its value check. The text
  // given to --pick therefore reaches std::stoi unchecked, and std::stoi throws if it is not a
  // number.
  RegisterAppOption({"pick", "a value to store", false, {}, "N"});
  // The same function is registered for both moments, so each leaves its own trace. The prelude
  // stores 2, Awake sees 2 and writes 1 over it, then the setup stores 2 again.
  auto store = [](RunSession& session) {
    if (session.options().Has("pick")) Prefs::SetInt("SelectedMode", std::stoi(session.options().extra.at("pick")));
  };
  RegisterSessionPrelude(store);
  RegisterSessionSetup(store);
  AppResult r = RunAppWith({"--headless", "--seconds", "0.1", "--data-dir", data, "--pick", "2"}, list);
  ASSERT_EQ(r.code, 0) << r.err;
  // Shows the prelude at work: had it run after Awake, the scene would not have found the 2.
  EXPECT_EQ(seen.selectedModeAtAwake, 2);
  // Shows the setup at work: without it, or with it run before Awake, the scene's own 1 would be
  // left in the store.
  EXPECT_EQ(StoredPrefs(data), "SelectedMode=2\n");
}

TEST_F(RunSessionTest, ScriptLinesActAtUnscaledRunTimeWhileTheGameIsFrozen) {
  WriteFile(folder / "s.txt",
            "at 0.5 press Fire\n"
            "at 1 release Fire\n"
            "at 1 axis Horizontal -0.5\n"
            "at 1.5 quit\n");
  // No --seconds is given, so it is the script's quit at 1.5 s that ends the run, well before the
  // default 60 s.
  AppResult r = RunAppWith({"--headless", "--data-dir", data, "--script", folder / "s.txt"},
                           ProbeList([](Probe& p) { p.freezeTime = true; }));
  ASSERT_EQ(r.code, 0) << r.err;
  // Update reads the clock after the frame has been added. The press due at 0.5 acts after 30
  // frames, and the 31st frame is the first to see it, at 31/60 s, about 0.5167.
  const double frame = 1.0 / 60.0;
  // A line due at T acts before the frame that starts at T.
  EXPECT_NEAR(seen.fireDownAt, 0.5 + frame, 1e-4);
  // The release and the axis line share the time 1, and both show in the same frame.
  EXPECT_NEAR(seen.fireUpAt, 1.0 + frame, 1e-4);
  EXPECT_NEAR(seen.axisAt, 1.0 + frame, 1e-4);
  EXPECT_FLOAT_EQ(seen.axisValue, -0.5f);
  EXPECT_EQ(seen.updates, 90);                   // quit at 1.5 s: no frame after it
  EXPECT_NEAR(seen.gameTimeAtEnd, frame, 1e-6);  // only the first frame ran before Start froze time
  EXPECT_EQ(r.LastLine(), "status scene=First");
}

TEST_F(RunSessionTest, AScriptMayOnlyPressAndMoveWhatTheBindingsFeed) {
  // The game's table: a "Fire" button and a "Horizontal" axis.
  RegisterSessionPrelude([](RunSession& session) {
    InputBindings table;
    // The empty braces bind no keys. The name alone is enough for a script to use the button, and
    // the same goes for the axis.
    table.Button("Fire", {});
    table.Axis("Horizontal", 1.0f, {});
    session.engine().input().SetBindings(std::move(table));
  });
  struct Case {
    const char* script;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"at 0.1 press Fire\nat 0.2 axis Horizontal 1\nat 0.3 quit\n", 0, ""},
      {"at 0.1 press Fire\nat 0.2 press Fyre\n", 2,
       ":2: `at 0.2 press Fyre`: unknown button \"Fyre\" (the buttons are Fire)"},
      {"at 0.2 release NoSuchButton\n", 2, ":1: `at 0.2 release NoSuchButton`: unknown button \"NoSuchButton\""},
      {"at 0.2 axis NoSuchAxis 1\n", 2,
       ":1: `at 0.2 axis NoSuchAxis 1`: unknown axis \"NoSuchAxis\" (the axes are Horizontal)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    seen = Seen{};
    WriteFile(folder / "s.txt", c.script);
    AppResult r = RunAppWith({"--headless", "--seconds", "1", "--data-dir", data, "--script", folder / "s.txt"},
                             ProbeList());
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code != 0) {
      // The / binds tighter than the +, so the message is appended to the finished path, giving
      // the file name followed directly by ":2:".
      EXPECT_NE(r.err.find(folder / "s.txt" + c.message), std::string::npos) << r.err;
      EXPECT_EQ(seen.updates, 0) << "refused before the first frame";
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

TEST_F(RunSessionTest, TheGameAskingToQuitEndsTheRunAfterThatFrame) {
  // Without --seconds this run would last 3600 frames, so a count of 10 can only come from the
  // quit request. The frame that asks is still completed and counted.
  AppResult r = RunAppWith({"--headless", "--data-dir", data}, ProbeList([](Probe& p) { p.quitAfter = 10; }));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(seen.updates, 10);
  // The next run starts afresh, not already quitting.
  seen = Seen{};
  // Half a second is 30 frames. A quit request left over from the run before would cut this short.
  r = RunAppWith({"--headless", "--seconds", "0.5", "--data-dir", data}, ProbeList());
  EXPECT_EQ(seen.updates, 30);
}

TEST_F(RunSessionTest, TheSeedMakesRunsRepeatable) {
  // seen is not reset between these runs; the probe's Awake overwrites firstRandom each time.
  auto firstValue = [&](const char* seed) {
    RunAppWith({"--headless", "--seconds", "0.1", "--data-dir", data, "--seed", seed}, ProbeList());
    return seen.firstRandom;
  };
  float a = firstValue("5"), b = firstValue("5"), c = firstValue("6");
  // An exact comparison of floats is right here, because the same seed must give the very same
  // value and not one close to it.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(RunSessionTest, PrintsTheStoresAndPutsTheProgramsStoresBack) {
  // The keys are written in the order b, a, Zed, so that the sorted listing checked below cannot
  // be mistaken for the order of writing.
  std::vector<SceneDefinition> list = {{"First", [](Scene& s) {
                                          struct Writer : Component {
                                            void Awake() override {
                                              Prefs::SetInt("b", 2);
                                              Prefs::SetInt("a", -1);
                                              Prefs::SetInt("Zed", 3);
                                              Analytics::ProgressionEvent("Start", "Main Menu");
                                              Analytics::ProgressionEvent("Complete", "Level 1");
                                            }
                                          };
                                          s.CreateObject("Writer").AddComponent<Writer>();
                                        }}};
  ASSERT_EQ(RunAppWith({"--headless", "--seconds", "0.1", "--data-dir", data}, list).code, 0);
  // The run's stores were the folder's; afterwards the program has its own again.
  Prefs::SetInt("after", 1);
  Analytics::ProgressionEvent("Start", "after");

  // Keys come out in byte order, where capitals sort before small letters, hence Zed before a. The
  // key "after" is missing because it was written once the run had handed the program its own
  // store back.
  EXPECT_EQ(RunAppWith({"--print-prefs", "--data-dir", data}, list).out, "Zed=3\na=-1\nb=2\n");
  // Events are listed in the order they were sent, not sorted, and the later "after" event is
  // absent for the same reason as the key.
  EXPECT_EQ(RunAppWith({"--analytics", "--data-dir", data}, list).out, "Start Main Menu\nComplete Level 1\n");
  AppResult both = RunAppWith({"--analytics", "--print-prefs", "--data-dir", data}, list);
  EXPECT_EQ(both.code, 0);
  EXPECT_EQ(both.out, "Start Main Menu\nComplete Level 1\nZed=3\na=-1\nb=2\n");
  // The program's own store outlives this test, so the key is removed again.
  Prefs::DeleteKey("after");
}

TEST_F(RunSessionTest, ProblemsBeforeTheRunGiveOneMessageAndExitCode2) {
  // A plain file standing where a data folder is asked for, so the folder cannot be opened or
  // created there.
  WriteFile(folder / "file", "not a folder");
  WriteFile(folder / "bad.txt", "at 0.5 press Fire\nat 1 fly away\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
    bool touchesData;  // the data folder may be created
  };
  const Case cases[] = {
      {{"--headless", "--data-dir", folder / "file"}, "data folder " + folder.path() + "/file", true},
      {{"--headless", "--data-dir", folder / "file/sub"}, folder.path() + "/file/sub", true},
      {{"--print-prefs", "--data-dir", folder / "file"}, folder.path() + "/file", true},
      {{"--headless", "--data-dir", data, "--scene", "Nope"},
       "--scene: no scene named \"Nope\"; the scenes are First, Second",
       false},
      {{"--headless", "--data-dir", data, "--script", folder / "bad.txt"},
       folder / "bad.txt" + ":2: unknown action",
       false},
      {{"--headless", "--data-dir", data, "--script", folder / "none.txt"}, folder / "none.txt", false},
      {{"--headless", "--data-dir", data, "--seconds", "soon"}, "--seconds", false},
      {{"--headless", "--data-dir", data, "--frobnicate"}, "--frobnicate", false},
      {{"--headless", "--data-dir", data, "--screenshot", folder / "a.png"}, "--screenshot needs a window", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    AppResult r = RunAppWith(c.args, ProbeList());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // One message, and for a bad flag the hint where the list of flags is.
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    // Not even a status line is printed when a run is refused before it begins.
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(seen.updates, 0);
    // These mistakes are found before the stores are opened, so a mistyped command leaves nothing
    // on disk. The cases share data, so a folder created by one would also fail the later ones.
    if (!c.touchesData) {
      EXPECT_FALSE(fs::exists(data));
    }
  }
}

TEST_F(RunSessionTest, AStoreFailingDuringTheRunEndsItWithOneMessageAndExitCode2) {
  // A full disk: the store refuses a write in play and again as the scene shuts down.
  std::vector<SceneDefinition> list = {{"First", [](Scene& s) {
                                          struct Full : Component {
                                            int frames = 0;
                                            void Update() override {
                                              // The first error comes from the third frame, in the
                                              // middle of play.
                                              if (++frames == 3) throw StorageError("D/prefs.sqlite3", "disk full");
                                            }
                                            // Shutting the scene down after that error raises a
                                            // second one. It must neither escape from the run nor
                                            // take the place of the first.
                                            void OnDisable() override {
                                              throw StorageError("D/prefs.sqlite3", "still full");
                                            }
                                          };
                                          s.CreateObject("Full").AddComponent<Full>();
                                        }}};
  AppResult r = RunAppWith({"--headless", "--data-dir", data}, list);
  EXPECT_EQ(r.code, 2);
  // The last occurrence has to sit exactly its own length before the end, so this is an ends-with
  // check. The text is 20 characters long: in an error output of 50 characters it must start at
  // 30.
  EXPECT_EQ(r.err.rfind("rotorbus: disk full\n"), r.err.size() - std::string("rotorbus: disk full\n").size()) << r.err;
  // Since "disk full" is the last line, the shutdown error must have been reported ahead of it.
  EXPECT_NE(r.err.find("still full"), std::string::npos) << r.err;
  // The program's own stores are back.
  Prefs::SetInt("probe", 1);
  // The folder's store is still empty, so "probe" went into the program's own store.
  EXPECT_EQ(StoredPrefs(data), "");
  Prefs::DeleteKey("probe");
}

TEST_F(RunSessionTest, WithoutADisplayTheRunGoesHeadlessAndSaysSo) {
  // Both variables have to go, because X11 sessions set the first and Wayland sessions the second,
  // and either could point to a display.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // --headless is left out on purpose of the case: the run has to fall back to it unasked.
  AppResult r = RunAppWith({"--seconds", "0.25", "--data-dir", data}, ProbeList());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;
  // The fallback steps in sixtieths like a requested headless run: 0.25 s times 60 is 15 frames.
  EXPECT_EQ(seen.updates, 15);
  EXPECT_EQ(r.LastLine().rfind("status scene=First", 0), 0u);
}

TEST_F(RunSessionTest, TheRegisteredReporterFillsTheStatusLine) {
  // Fields are printed after the scene in the order returned here. The last one is the run time in
  // tenths of a second, cut to a whole number.
  RegisterStatusReporter([](Engine& engine) {
    return StatusFields{{"phase", "Lost"},
                        {"reason", QuotedStatusValue("Bus \"Damaged\"!\nAgain")},
                        {"at", std::to_string(static_cast<int>(engine.clock().unscaledTime * 10))}};
  });
  AppResult r = RunAppWith({"--headless", "--seconds", "0.5", "--data-dir", data}, ProbeList());
  // Quoting puts a backslash before inner quotes and turns the newline into a space, which keeps
  // the status on one line. The run ends at 0.5 s, and 0.5 times 10 gives at=5.
  EXPECT_EQ(r.LastLine(), "status scene=First phase=Lost reason=\"Bus \\\"Damaged\\\"! Again\" at=5");
}

TEST_F(RunSessionTest, ExtensionsAddOptionsRunModesAndPerFrameWork) {
  // The check returns the complaint, or an empty string to accept the value: "1-3" contains a dash
  // and passes, "7" does not.
  RegisterAppOption({"levels", "Levels to check", false, [](const std::string& v) {
                       return v.find('-') == std::string::npos ? std::string("must be A-B") : std::string();
                     }});
  // A run mode is a name, a test of the options that selects it, and a body whose return value
  // becomes the exit code.
  RegisterRunMode({"check", [](const AppOptions& o) { return o.Has("levels"); },
                   [](const AppContext& ctx) {
                     ctx.out << "checking " << ctx.options.extra.at("levels") << " of " << ctx.buildList.size()
                             << " scenes\n";
                     // 7 is neither the 0 of a good run nor the 2 of a refused one, so seeing it
                     // proves that the mode's own result came through.
                     return 7;
                   }});
  AppResult mode = RunAppWith({"--levels", "1-3"}, ProbeList());
  EXPECT_EQ(mode.code, 7);
  // The output is this line and nothing more. There is no status line, because the mode takes the
  // place of a session.
  EXPECT_EQ(mode.out, "checking 1-3 of 2 scenes\n");
  AppResult bad = RunAppWith({"--levels", "7"}, ProbeList());
  // The value is checked before any mode is chosen, so the result is 2 and not the 7 of the check
  // mode.
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("must be A-B"), std::string::npos) << bad.err;

  // Per-frame work is hooked up from a setup, which is handed the session. The levels option and
  // its mode are still registered, but they stay idle because --levels is not given.
  RegisterSessionSetup([](RunSession& session) {
    session.OnFrame([](RunSession& s) {
      // Stopping once five updates are counted lets no sixth one run. The 3 becomes the exit code,
      // and the status line is still printed.
      if (seen.updates == 5) s.Stop(3);
    });
  });
  AppResult stopped = RunAppWith({"--headless", "--data-dir", data}, ProbeList());
  EXPECT_EQ(stopped.code, 3);
  EXPECT_EQ(seen.updates, 5);
  EXPECT_EQ(stopped.LastLine().rfind("status scene=First", 0), 0u);
}

}  // namespace
}  // namespace rb
