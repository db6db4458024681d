// The game binary run by the autopilot: an autoplayed mission ends at its win
// screen and repeats exactly under the same seed, --check-levels reports each
// level and fails on bad ranges, and a bare headless run plays free mode.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "bot/AutoplayMode.h"
#include "e2e/Rotorbus.h"
#include "support/VehicleMissions.h"

namespace rb {
namespace {

using testing_support::Finished;
using testing_support::RunRotorbus;
using testing_support::TestFolder;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AutoplayRun, AMissionRepeatsExactlyUnderTheSameSeed) {
  TestFolder folder;
  Finished runs[2], events[2];
  for (int i = 0; i < 2; ++i) {
    std::string data = folder / ("D" + std::to_string(i));
    runs[i] = RunRotorbus(
        {"--headless", "--autoplay", "--mode", "progression", "--level", "1", "--seed", "7", "--data-dir", data});
    ASSERT_EQ(runs[i].code, 0) << runs[i].err;
    events[i] = RunRotorbus({"--analytics", "--data-dir", data});
    ASSERT_EQ(events[i].code, 0) << events[i].err;
  }
  std::string status = runs[0].LastLine();
  EXPECT_EQ(status.rfind("status scene=GamePlay phase=Won reason=\"\" ", 0), 0u) << status;
  EXPECT_EQ(runs[1].LastLine(), status);
  EXPECT_EQ(events[1].out, events[0].out);
  EXPECT_NE(events[0].out.find("Start Completed Level 1\n"), std::string::npos) << events[0].out;
  // The summary before the status line says the same in both runs too.
  std::vector<std::string> a = Lines(runs[0].out), b = Lines(runs[1].out);
  ASSERT_GE(a.size(), 2u);
  EXPECT_EQ(a[a.size() - 2].rfind("autopilot: mission, ", 0), 0u) << runs[0].out;
  EXPECT_EQ(a, b);
}

std::string VehicleMissions() { return test::VehicleMissionsFile(); }

// Two short test missions of the plane and the truck, from the test level
// file: the plane takes off and brings down two drones; the bus drives to
// the waiting truck, and the truck clears the cars. (tools/check-vehicle-missions
// plays all five on eight seeds.)
TEST(AutoplayRun, TheAutopilotFliesThePlaneAndSwitchesToTheTruck) {
  Finished f = RunRotorbus({"--check-levels", "--level-file", VehicleMissions(), "--levels", "2-3", "--seed", "3"});
  ASSERT_EQ(f.code, 0) << f.out << f.err;
  std::vector<std::string> lines = Lines(f.out);
  ASSERT_EQ(lines.size(), 4u) << f.out;
  EXPECT_EQ(lines[1].rfind("2      Won     ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("3      Won     ", 0), 0u) << lines[2];
}

// The status line says which vehicle the player is in: the truck of a truck
// mission to its end, with its kills; the bus before a switch to the plane
// and the plane after it.
TEST(AutoplayRun, TheStatusLineNamesTheVehicleInUse) {
  TestFolder folder;
  auto run = [&](const char* level, const char* seconds) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--level-file", VehicleMissions(),
                                     "--level",    level,        "--data-dir",   folder / level};
    if (*seconds) args.insert(args.end(), {"--seconds", seconds});
    Finished f = RunRotorbus(args);
    EXPECT_EQ(f.code, 0) << f.err;
    return f.LastLine();
  };
  std::string truck = run("1", "");
  EXPECT_NE(truck.find("phase=Won"), std::string::npos) << truck;
  EXPECT_NE(truck.find(" kills=3 "), std::string::npos) << truck;
  EXPECT_NE(truck.find(" vehicle=truck"), std::string::npos) << truck;
  EXPECT_EQ(truck.find(" bus="), std::string::npos) << "bus= only while the bus is driven: " << truck;
  std::string before = run("4", "3");
  EXPECT_NE(before.find(" vehicle=bus bus=ground"), std::string::npos) << before;
  std::string after = run("4", "20");
  EXPECT_NE(after.find(" vehicle=plane"), std::string::npos) << after;
}

TEST(AutoplayRun, ALevelFileThatDoesNotLoadIsNamed) {
  TestFolder folder;
  std::string bad = folder / "levels.json";
  std::FILE* out = std::fopen(bad.c_str(), "w");
  std::fputs("{\"worldFrom\": \"nowhere.json\", \"levels\": []}", out);
  std::fclose(out);
  for (const std::string& path : {std::string("/nonexistent/levels.json"), bad}) {
    Finished f = RunRotorbus({"--headless", "--level-file", path, "--seconds", "1"});
    EXPECT_EQ(f.code, 2) << f.err;
    EXPECT_NE(f.err.find(path), std::string::npos) << f.err;
  }
}

TEST(AutoplayRun, CheckLevelsPrintsATableAndTurnsAwayBadRanges) {
  Finished ok = RunRotorbus({"--check-levels", "--levels", "2"});
  ASSERT_EQ(ok.code, 0) << ok.err;
  std::vector<std::string> lines = Lines(ok.out);
  ASSERT_EQ(lines.size(), 3u) << ok.out;
  EXPECT_EQ(lines[0].rfind("level  result  time_used  time_left  health_left  kills", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("2      Won     ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "1 of 1 levels won");

  struct Case {
    std::string levels, message;
  };
  const Case bad[] = {
      {"5-2", "--levels"},
      {"0", "--levels"},
      {"1-x", "--levels"},
      {"1-999", "defines levels 1 to"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.levels);
    Finished f = RunRotorbus({"--check-levels", "--levels", c.levels});
    EXPECT_EQ(f.code, 2);
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
    EXPECT_EQ(f.out, "");
  }
  // --levels without --check-levels would be ignored without a word.
  {
    Finished f = RunRotorbus({"--headless", "--levels", "1-3"});
    EXPECT_EQ(f.code, 2);
    EXPECT_NE(f.err.find("--levels only goes with --check-levels"), std::string::npos) << f.err;
  }
}

TEST(AutoplayRun, ABareHeadlessRunPlaysAMinuteOfFreeModeAndKeepsTheStoredCash) {
  TestFolder folder;
  std::string data = folder / "D";
  Finished run = RunRotorbus({"--headless", "--data-dir", data});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_GE(lines.size(), 2u) << run.out;
  const std::string& summary = lines[lines.size() - 2];
  EXPECT_EQ(summary.rfind("autopilot: free mode, ", 0), 0u) << summary;
  EXPECT_NE(summary.find("reinforcements "), std::string::npos) << summary;
  EXPECT_NE(summary.find("(stored cash 0)"), std::string::npos) << summary;
  EXPECT_EQ(run.LastLine().rfind("status scene=GamePlay phase=", 0), 0u) << run.LastLine();

  // The free-mode cash box grew by 500 a kill; the store's cash did not move.
  int kills = -1, cash = -1;
  size_t at = summary.find(", kills ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(summary.c_str() + at, ", kills %d", &kills), 1);
  at = summary.find(", cash ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(summary.c_str() + at, ", cash %d", &cash), 1);
  EXPECT_GE(kills, 1) << summary;
  EXPECT_EQ(cash, 500 * kills);
  Finished prefs = RunRotorbus({"--print-prefs", "--data-dir", data});
  ASSERT_EQ(prefs.code, 0) << prefs.err;
  std::string store = "\n" + prefs.out;
  // Never written (the run starts in the gameplay scene), or written as 0.
  EXPECT_TRUE(store.find("\nCash=") == std::string::npos || store.find("\nCash=0\n") != std::string::npos) << prefs.out;
}

TEST(LevelRange, ReadsOneLevelOrARange) {
  struct Case {
    std::string text;
    bool ok;
    int first, last;
  };
  const Case cases[] = {
      {"1-10", true, 1, 10},  {"3", true, 3, 3},    {"7-7", true, 7, 7},    {"", false, 0, 0},
      {"0", false, 0, 0},     {"5-2", false, 0, 0}, {"-3", false, 0, 0},    {"1-", false, 0, 0},
      {"1-2-3", false, 0, 0}, {"a", false, 0, 0},   {"99999", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    std::string error;
    auto range = ParseLevelRange(c.text, error);
    ASSERT_EQ(range.has_value(), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(range->first, c.first);
      EXPECT_EQ(range->last, c.last);
    } else {
      EXPECT_NE(error.find("\"" + c.text + "\""), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace rb
