// The game binary end to end: flags and scripts turned away before a run, the
// boot scene's first launch and every launch after it, and a free-mode
// mission started by a script.
#include <gtest/gtest.h>

#include <filesystem>

#include "Rotorbus.h"
#include "missions/StartNextScene.h"
#include "platform/storage/Device.h"
#include "scenes/city/LevelFile.h"

namespace rb {
namespace {

using testing_support::Finished;
using testing_support::ReadFile;
using testing_support::RunRotorbus;
using testing_support::TestFolder;
using testing_support::WriteFile;

// Launches the game binary as a child process and judges it from outside, by its exit code, the
// last line of its output and its error text. Tests that need several launches pass state between
// them through the folder given as --data-dir, so a later run can read the settings or events an
// earlier one stored. Play is driven by script files of timed clicks and axis values, and
// --seconds sets how much game time passes before the status line is read. A new TestFolder keeps
// one test's files apart from another's.
TEST(RotorbusTest, BadFlagsAndBadScriptLinesStopBeforeTheRunWithExitCode2) {
  TestFolder folder;
  // The comment in the script counts as a line, so the misspelt action on the third line is
  // reported as ":3:".
  WriteFile(folder / "bad.txt", "# one good line, then a typo\nat 0.5 press FireMissile\nat 1 clik OkayLevelStart\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--headless", "--turbo"}, "--turbo"},
      {{"--headless", "--seconds", "-3"}, "--seconds"},
      {{"--headless", "--verbose", "--quiet"}, "--quiet"},
      {{"--headless", "--data-dir", folder / "data", "--script", folder / "bad.txt"},
       folder / "bad.txt" + ":3: unknown action \"clik\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Finished f = RunRotorbus(c.args);
    EXPECT_EQ(f.code, 2);
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    // An empty output means that not even the closing status line was printed, so no run took
    // place.
    EXPECT_EQ(f.out, "");
  }
  // The last case names a data folder; its absence afterwards shows that the script is checked
  // before storage is set up.
  EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST(RotorbusTest, TheLogSaysWhatBootChoseUnlessQuietAndKeepsErrorsWhenQuiet) {
  TestFolder folder;
  // The three launches use separate data folders, so none finds settings stored by another.
  Finished normal = RunRotorbus({"--headless", "--seconds", "1", "--data-dir", folder / "A"});
  EXPECT_NE(normal.err.find("rotorbus: graphics quality "), std::string::npos) << normal.err;
  Finished quiet = RunRotorbus({"--headless", "--seconds", "1", "--data-dir", folder / "B", "--quiet"});
  EXPECT_EQ(quiet.err, "");
  // rfind with start position 0 can match at the very beginning and nowhere else, which makes it a
  // prefix test.
  EXPECT_EQ(quiet.LastLine().rfind("status scene=Boot ", 0), 0u) << "the status line is not a log line";
  Finished missing = RunRotorbus({"--headless", "--seconds", "1", "--data-dir", folder / "C", "--quiet", "--scene",
                                  "GamePlay", "--level-file", folder / "none.json"});
  EXPECT_NE(missing.err.find("none.json"), std::string::npos) << "errors still show: " << missing.err;
}

TEST(RotorbusTest, BootWritesTheFirstRunDefaultsOnceAndHandsOverToTheNextScene) {
  TestFolder folder;
  std::string data = folder / "D";
  // Seven seconds outlast the six that boot waits, leaving about one second in the next scene.
  const std::vector<std::string> run = {"--headless", "--seconds", "7", "--data-dir", data};

  Finished first = RunRotorbus(run);
  ASSERT_EQ(first.code, 0) << first.err;
  // Boot waits 6 s, then build index 1 takes over.
  EXPECT_EQ(first.LastLine().rfind("status scene=MainMenu ", 0), 0u) << first.out;
  // The store and its write-ahead log, byte for byte.
  auto storeBytes = [&] { return ReadFile(data + "/prefs.sqlite3") + "|" + ReadFile(data + "/prefs.sqlite3-wal"); };
  // The log is compared along with the main file because SQLite in write-ahead mode can commit to
  // the log and leave the main file untouched.
  std::string afterFirst = storeBytes();
  // The separator alone gives a size of 1, so anything larger proves that at least one of the two
  // files has content.
  ASSERT_GT(afterFirst.size(), 1u);

  Finished second = RunRotorbus(run);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.LastLine().rfind("status scene=MainMenu ", 0), 0u) << second.out;
  // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
  EXPECT_TRUE(storeBytes() == afterFirst) << "the second launch rewrote the store";

  // The expected quality depends on the memory of the machine running the test, so it is worked
  // out here and not written as a fixed number.
  int quality = StartNextScene::QualityForMemory(Device::SystemMemoryMB());
  Finished prefs = RunRotorbus({"--print-prefs", "--data-dir", data});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  // The whole output is compared, so an extra, missing or reordered setting fails as well as a
  // wrong value.
  EXPECT_EQ(prefs.out,
            "BGMPlayerActive=1\n"
            "BusUnlocked1=1\n"
            "BusUnlocked2=0\n"
            "BusUnlocked3=0\n"
            "BusUnlocked4=0\n"
            "BusUnlocked5=0\n"
            "Cash=0\n"
            "CurrentBus=1\n"
            "CurrentLevel=1\n"
            "FirstRun=1\n"
            "GraphicsQuality=" +
                std::to_string(quality) +
                "\n"
                "LevelsUnlocked=1\n"
                "SFXPlayerActive=1\n"
                "SelectedMode=1\n");
}

TEST(RotorbusTest, AScriptedClickStartsAFreeModeMission) {
  TestFolder folder;
  std::string data = folder / "D";
  WriteFile(folder / "start.txt", "at 0.5 click OkayLevelStart\n");
  Finished run = RunRotorbus({"--headless", "--seconds", "1.5", "--data-dir", data, "--scene", "GamePlay", "--mode",
                              "free", "--script", folder / "start.txt"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::string status = run.LastLine();
  EXPECT_EQ(status.rfind("status scene=GamePlay phase=Playing reason=\"\" health=4000 time_left=- ", 0), 0u) << status;

  Finished events = RunRotorbus({"--analytics", "--data-dir", data});
  ASSERT_EQ(events.code, 0) << events.err;
  // The added line break lets the search match a whole line even when the event is the first one
  // printed.
  EXPECT_NE(("\n" + events.out).find("\nStart GamePlay Free Mode\n"), std::string::npos) << events.out;
}

TEST(RotorbusTest, AScriptTakesTheBusUpFliesLandsAndDrivesOn) {
  TestFolder folder;
  std::string data = folder / "D";
  // FLY and DRIVE are the on-screen buttons named after the operations they call.
  WriteFile(folder / "fly.txt",
            "at 0.5 click OkayLevelStart\n"
            "at 1.0 click AirMode\n"
            "at 3.5 axis Lift 1\n"
            "at 5.5 axis Lift 0\n"
            "at 5.5 axis Vertical 1\n"
            "at 9.0 axis Vertical 0\n"
            "at 10.0 click GroundMode\n"
            "at 15.0 axis Vertical 1\n"
            "at 18.0 axis Vertical 0\n");
  // Each call replays the script from its beginning in a new process and stops at the given
  // second. At 8 the bus has not yet been told to land, which happens at 10; at 20 the last input,
  // at 18, is over.
  auto statusAt = [&](const char* seconds) {
    Finished run = RunRotorbus({"--headless", "--seconds", seconds, "--data-dir", data, "--scene", "GamePlay", "--mode",
                                "free", "--script", folder / "fly.txt"});
    EXPECT_EQ(run.code, 0) << run.err;
    return run.LastLine();
  };
  std::string flying = statusAt("8");
  EXPECT_NE(flying.find(" phase=Playing "), std::string::npos) << flying;
  EXPECT_NE(flying.find(" bus=air "), std::string::npos) << flying;
  std::string driving = statusAt("20");
  EXPECT_NE(driving.find(" phase=Playing "), std::string::npos) << driving;
  EXPECT_NE(driving.find(" bus=ground "), std::string::npos) << driving;
}

TEST(RotorbusTest, MissionsAreLostThroughPlay) {
  // Each run plays a mission from its start screen with scripted controls
  // only, and ends at the lose screen with the reason the player sees.
  struct Case {
    std::string level;
    std::string script;
    std::string seconds;
    std::string reason;
  };
  std::string error;
  std::optional<LevelFile> file = LoadLevelFile(DefaultLevelFilePath(), error);
  ASSERT_TRUE(file) << error;
  // Levels are indexed from zero, so at(1) is level 2. The cast drops the fraction before 3 is
  // added: a limit of 90.5 would give "93". That leaves more than 2 s past the limit, enough to
  // cover the half second before the start click.
  const std::string level2Limit = std::to_string(static_cast<int>(file->levels.at(1).TimeToComplete) + 3);
  const Case cases[] = {
      // Level 9 starts on the river's west bank heading south: steer left.
      {"9", "at 0.5 click OkayLevelStart\nat 1 axis Vertical 1\nat 2 axis Horizontal -1\n", "8",
       "Avoid Getting In Water"},
      // Level 2 starts 80 units from the map's southern edge heading north,
      // with no enemy about until its first pick-up: reverse off the map...
      {"2", "at 0.5 click OkayLevelStart\nat 1 axis Vertical -1\n", "20", "Out Of Play"},
      // ... or stay put while its time runs out.
      {"2", "at 0.5 click OkayLevelStart\n", level2Limit, "Out Of Time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // The folder is made inside the loop, so progress stored by one case cannot affect the next.
    TestFolder folder;
    WriteFile(folder / "play.txt", c.script);
    Finished run = RunRotorbus({"--headless", "--seconds", c.seconds, "--data-dir", folder / "D", "--scene", "GamePlay",
                                "--level", c.level, "--script", folder / "play.txt"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::string status = run.LastLine();
    // The closing quote and the space after it make the reason match in full, not just as the
    // start of a longer text.
    EXPECT_NE(status.find(std::string(" phase=Lost reason=\"") + c.reason + "\" "), std::string::npos) << status;
  }
}

}  // namespace
}  // namespace rb
