// The game in a window, played with real key events (see Desktop.h): keys
// alone win level 1, Escape pauses every time, F fires the bus's rocket,
// the menus lead into a mission by arrows and Return, a rebound key is kept
// and drives the bus until reset, a minimised mission stays paused, and a
// display that is not there ends the run at once with exit code 2. Each
// step waits for the status line to show what the keys did, so a slow
// machine takes longer but reads the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "Desktop.h"
#include "platform/input/InputControl.h"

namespace rb {
namespace {

using testing_support::Desktop;
using testing_support::Finished;
using testing_support::RunRotorbus;

#define RB_NEEDS_DESKTOP(desktop)                                                          \
  if (std::string missing = Desktop::Missing(); !missing.empty()) GTEST_SKIP() << missing; \
  Desktop desktop;                                                                         \
  ASSERT_TRUE(desktop.ok()) << "Xvfb did not start"

// Runs end by Quit; this only bounds a run whose test went wrong.
constexpr float kLongest = 90.0f;
const std::vector<std::string> kLevelOne = {"--mode", "progression", "--level", "1", "--scene", "GamePlay"};

std::vector<std::string> With(std::vector<std::string> args, const std::string& data) {
  args.insert(args.end(), {"--data-dir", data});
  return args;
}

std::string Joined(const std::vector<std::string>& values) {
  std::string all;
  for (const std::string& v : values) all += (all.empty() ? "" : " ") + v;
  return all;
}

// Level 1 started and its start screen's OK pressed with Return.
void PlayLevelOne(Desktop& d, const std::string& data) {
  ASSERT_TRUE(d.Launch(With(kLevelOne, data), kLongest));
  ASSERT_TRUE(d.WaitFor(" phase=LevelStart "));
  d.Key("Return");
  ASSERT_TRUE(d.WaitFor(" phase=Playing ")) << "Return did not press OK";
}

// Waits for this much of the mission clock to pass.
void WaitGameSeconds(Desktop& d, float seconds) {
  float start = Desktop::Field(d.LastStatus(), "time_left");
  d.WaitUntil([&](const std::string& line) { return Desktop::Field(line, "time_left") <= start - seconds; });
}

Finished End(Desktop& d) {
  d.Quit();
  Finished run = d.Finish();
  EXPECT_EQ(run.code, 0) << run.err;
  return run;
}

TEST(DesktopTest, KeysAlonePlayLevelOneToTheWinScreen) {
  RB_NEEDS_DESKTOP(d);
  PlayLevelOne(d, d.data());
  d.KeyDown("space");  // the machine guns
  // Until the mission ends, whichever way (a slow machine plays slower).
  auto over = [&] {
    std::string line = d.LastStatus() + " ";
    return line.find(" phase=Playing ") == std::string::npos;
  };
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(150);
  for (int i = 1; !over() && std::chrono::steady_clock::now() < giveUp; ++i) {
    d.Key("Tab", 0.2);  // the gunner at the nearest enemy in view
    if (i % 5 == 0) d.Key("f");
  }
  d.KeyUp("space");
  EXPECT_TRUE(d.WaitFor(" phase=Won ", 5.0)) << d.LastStatus();
  Finished run = End(d);
  EXPECT_EQ(Joined(Desktop::Changes(run.out, "phase")), "LevelStart Playing Won") << run.out;
}

TEST(DesktopTest, EscapePausesEveryTime) {
  RB_NEEDS_DESKTOP(d);
  PlayLevelOne(d, d.data());
  for (int i = 0; i < 8; ++i) {
    d.Key("Escape");
    EXPECT_TRUE(d.WaitFor(i % 2 == 0 ? " phase=Paused " : " phase=Playing ", 10.0)) << "press " << i + 1 << " was lost";
  }
  Finished run = End(d);
  EXPECT_EQ(Joined(Desktop::Changes(run.out, "phase")),
            "LevelStart Playing Paused Playing Paused Playing Paused Playing Paused Playing")
      << run.out;
}

TEST(DesktopTest, FFiresTheBusRocketAndVFliesIt) {
  RB_NEEDS_DESKTOP(d);
  PlayLevelOne(d, d.data());
  WaitGameSeconds(d, 1.0f);  // a launcher is ready half a second of play after the start
  d.Key("f");
  EXPECT_TRUE(d.WaitFor(" rockets=3", 10.0));
  d.Key("v");
  EXPECT_TRUE(d.WaitFor(" bus=air ", 15.0));
  Finished run = End(d);
  EXPECT_EQ(Joined(Desktop::Changes(run.out, "rockets")), "4 3") << run.out;
  EXPECT_EQ(Joined(Desktop::Changes(run.out, "bus")), "ground take-off air") << run.out;
}

TEST(DesktopTest, TheMenusLeadIntoAMissionByArrowsAndReturn) {
  RB_NEEDS_DESKTOP(d);
  // A first launch: the boot screen, which a key skips once it has written the defaults.
  ASSERT_TRUE(d.Launch({"--data-dir", d.data()}, kLongest));
  ASSERT_TRUE(d.WaitFor(" scene=Boot "));
  d.Key("Return");
  ASSERT_TRUE(d.WaitFor(" scene=MainMenu "));
  // The boot screen waits 6 s by itself: the key ended it well before (the
  // status lines come every quarter second of the run's own time).
  std::string sofar = d.OutSoFar();
  size_t bootLines = 0;
  for (size_t at = sofar.find("scene=Boot "); at != std::string::npos; at = sofar.find("scene=Boot ", at + 1))
    ++bootLines;
  EXPECT_LT(bootLines, 20u) << "a key did not skip the boot screen";
  for (const char* key : {"Right", "Left", "Return"}) d.Key(key, 0.3);  // SHOP, back to PLAY, press it
  ASSERT_TRUE(d.WaitFor(" scene=ModeSelection "));
  for (const char* key : {"Right", "Left", "Return"}) d.Key(key, 0.3);  // FREE MODE, back to CAREER
  ASSERT_TRUE(d.WaitFor(" scene=LevelSelection "));
  d.Key("Return");  // level 1 has the focus
  ASSERT_TRUE(d.WaitFor(" phase=LevelStart "));
  d.Key("Return");  // and OK on the start screen
  EXPECT_TRUE(d.WaitFor(" phase=Playing ", 10.0));
  Finished run = End(d);
  EXPECT_EQ(Joined(Desktop::Changes(run.out, "scene")), "Boot MainMenu ModeSelection LevelSelection GamePlay")
      << run.out;
}

TEST(DesktopTest, AReboundKeyIsKeptDrivesTheBusAndResetBringsTheDefaultBack) {
  RB_NEEDS_DESKTOP(d);
  const std::string data = d.data();
  const std::string toThePage = "at 0.3 click SettingsButton\nat 0.6 click ControlsPageButton\n";
  // Holds the key until the bus goes faster than 5 units a second, or for 3 s
  // of game time (the mission clock: a slow machine takes longer); returns
  // whether it got going.
  auto drives = [&](const std::string& key) {
    PlayLevelOne(d, data);
    float start = Desktop::Field(d.LastStatus(), "time_left");
    d.KeyDown(key);
    d.WaitUntil([&](const std::string& line) {
      return Desktop::Field(line, "speed") > 5.0f || Desktop::Field(line, "time_left") < start - 3.0f;
    });
    bool moving = Desktop::Field(d.LastStatus(), "speed") > 5.0f;
    d.KeyUp(key);
    End(d);
    return moving;
  };
  auto stored = [&] { return RunRotorbus({"--print-prefs", "--data-dir", data}).out; };

  // The page is reached by script clicks; the key comes from the keyboard.
  ASSERT_TRUE(
      d.Launch({"--scene", "MainMenu", "--data-dir", data}, kLongest, toThePage + "at 0.9 click BindKeyForward\n"));
  ASSERT_TRUE(d.WaitFor(" scene=MainMenu "));
  ASSERT_TRUE(d.WaitRunSeconds(1.5));  // past the clicks, by the game's clock
  d.Key("i");
  ASSERT_TRUE(d.WaitRunSeconds(2.0));
  End(d);
  EXPECT_NE(stored().find("BindKeyForward=" + std::to_string(keys::Letter('I')) + "\n"), std::string::npos) << stored();
  // Another launch: I drives the bus, W no longer does.
  EXPECT_TRUE(drives("i"));
  EXPECT_FALSE(drives("w"));

  ASSERT_TRUE(
      d.Launch({"--scene", "MainMenu", "--data-dir", data}, kLongest, toThePage + "at 1 click ResetControls\n"));
  ASSERT_TRUE(d.WaitFor(" scene=MainMenu "));
  ASSERT_TRUE(d.WaitRunSeconds(1.5));
  End(d);
  EXPECT_EQ(stored().find("BindKey"), std::string::npos) << stored();
  EXPECT_TRUE(drives("w"));
}

TEST(DesktopTest, AMissionMinimisedStaysPaused) {
  RB_NEEDS_DESKTOP(d);
  if (!d.StartWindowManager()) GTEST_SKIP() << "openbox is not installed (minimising needs a window manager)";
  PlayLevelOne(d, d.data());
  EXPECT_EQ(d.Xdotool({"search", "--name", "^Rotorbus$", "windowminimize"}), 0);
  EXPECT_TRUE(d.WaitFor(" phase=Paused ", 10.0));
  d.Sleep(1.0);
  Finished run = End(d);
  EXPECT_EQ(Joined(Desktop::Changes(run.out, "phase")), "LevelStart Playing Paused") << run.out;
}

TEST(DesktopTest, ADisplayThatIsNotThereEndsTheRunAtOnceWithCode2) {
  // A display number with no server: no socket for it.
  int number = 99;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
  testing_support::TestFolder folder;
  auto started = std::chrono::steady_clock::now();
  Finished run = RunRotorbus({"--data-dir", folder / "data"},
                             {"DISPLAY=:" + std::to_string(number), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(run.code, 2);
  EXPECT_LT(seconds, 5.0);
  EXPECT_NE(run.err.find("cannot open the X display \":" + std::to_string(number) + "\""), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out, "") << "no status line: the run never started";
  // Nothing of a first launch was stored.
  EXPECT_EQ(RunRotorbus({"--print-prefs", "--data-dir", folder / "data"}).out, "");
}

}  // namespace
}  // namespace rb
