// Input the game is handed by others, each fault as it was met: a level file
// with an overflowing number, an enormous box, endless names and texts, more
// enemies than a city holds; a flag taken for a value or left without one; a
// script naming what does not exist or not written as text; a level the file
// does not have. Each is refused before any play with exit code 2 and one
// line naming the flag, the script's file:line or the level file's field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "Rotorbus.h"

namespace rb {
namespace {

using nlohmann::json;
using testing_support::Finished;
using testing_support::ReadFile;
using testing_support::RunRotorbus;
using testing_support::TestFolder;
using testing_support::WriteFile;

// The shipped level file with its first level changed by spoil.
std::string SpoiltLevelFile(const TestFolder& folder, const std::string& name,
                            const std::function<void(json&)>& spoil) {
  const char* source = std::getenv("ROTORBUS_SOURCE_DIR");
  std::ifstream in(std::string(source ? source : ".") + "/data/levels.json");
  json file = json::parse(in);
  spoil(file);
  std::string path = folder / name;
  WriteFile(path, file.dump());
  return path;
}

TEST(BadInputTest, EachIsRefusedBeforePlayWithExitCode2AndOneLineNamingIt) {
  TestFolder folder;
  std::string data = folder / "data";
  // 1e999 is no JSON number a writer can make: it is put in the text.
  std::string overflow = SpoiltLevelFile(folder, "overflow.json",
                                         [](json& f) { f["levels"][0]["RewardCash"] = 12345; });
  {
    std::string text = ReadFile(overflow);
    text.replace(text.find("12345"), 5, "1e999");
    WriteFile(overflow, text);
  }
  std::string bigWater = SpoiltLevelFile(folder, "water.json", [](json& f) {
    f["world"]["water"][0]["size"] = {1e7, 4, 1e7};
  });
  std::string longName = SpoiltLevelFile(folder, "name.json", [](json& f) {
    f["levels"][0]["stages"][0]["enemies"][0]["template"] = std::string(5000, 'E');
  });
  std::string hugeText = SpoiltLevelFile(
      folder, "briefing.json", [](json& f) { f["levels"][0]["LevelStartingText"] = std::string(9 << 20, 'b'); });
  std::string crowd = SpoiltLevelFile(folder, "crowd.json", [](json& f) {
    json& enemies = f["levels"][0]["stages"][0]["enemies"];
    while (enemies.size() < 600) enemies.push_back(enemies[0]);
  });
  const std::pair<const char*, std::string> scripts[] = {
      {"button.txt", "at 0.5 press NoSuchButton\n"},
      {"axis.txt", "at 0.5 axis NoSuchAxis 1\n"},
      {"nul.txt", std::string("at 0.5 press Fire\0Guns\n", 23)},
      {"latin1.txt", "at 0.5 click Men\xfa\n"},
      {"long.txt", "at 0.5 click " + std::string(1 << 20, 'x') + "\n"}};
  for (const auto& [name, text] : scripts) WriteFile(folder / name, text);

  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {{"--level-file", overflow}, overflow + ": not valid JSON: number overflow parsing '1e999'"},
      {{"--level-file", bigWater}, "world: field \"water[0].size\""},
      {{"--level-file", longName}, "level 1: field \"stages[0].enemies[0].template\": is 5000 bytes long"},
      {{"--level-file", hugeText}, "bytes; a level file may be at most 8388608"},
      {{"--level-file", crowd}, "level 1: field \"stages[0].enemies\": has 600 entries; the most is 200"},
      {{"--level", "1000000"}, "--level: there is no level 1000000"},
      {{"--data-dir", "--headless"}, "--data-dir needs a value (DIR), but is followed by --headless"},
      {{"--seconds"}, "--seconds needs a value (S) after it"},
      {{"--script", folder / "button.txt"}, folder / "button.txt" + ":1: `at 0.5 press NoSuchButton`: unknown button"},
      {{"--script", folder / "axis.txt"}, folder / "axis.txt" + ":1: `at 0.5 axis NoSuchAxis 1`: unknown axis"},
      {{"--script", folder / "nul.txt"}, folder / "nul.txt" + ":1: a control character (code 0)"},
      {{"--script", folder / "latin1.txt"}, folder / "latin1.txt" + ":1: not UTF-8 text"},
      {{"--script", folder / "long.txt"}, folder / "long.txt" + ":1: the line is 1048589 bytes long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::vector<std::string> args = {"--headless", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Finished f = RunRotorbus(args);
    EXPECT_EQ(f.code, 2);
    EXPECT_NE(f.err.find(c.named), std::string::npos) << f.err.substr(0, 400);
    EXPECT_LE(std::count(f.err.begin(), f.err.end(), '\n'), 2) << f.err.substr(0, 400);
    EXPECT_LT(f.err.size(), 1200u) << "a message that repeats the input";
    EXPECT_EQ(f.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "--headless"));
}

// A shipped file that has gone bad stops a headless run at its mission:
// nobody watches the error screen, so the run says why and ends with 2.
TEST(BadInputTest, AHeadlessRunWhoseMissionCannotStartEndsWithExitCode2) {
  TestFolder folder;
  std::filesystem::create_directories(folder / "src/data");
  WriteFile(folder / "src/data/levels.json", "{\"world\": {}, \"levels\": [}");
  const char* was = std::getenv("ROTORBUS_SOURCE_DIR");
  std::string before = was ? was : "";
  setenv("ROTORBUS_SOURCE_DIR", (folder / "src").c_str(), 1);
  Finished f = RunRotorbus({"--headless", "--data-dir", folder / "data", "--scene", "GamePlay", "--level", "1"});
  if (was)
    setenv("ROTORBUS_SOURCE_DIR", before.c_str(), 1);
  else
    unsetenv("ROTORBUS_SOURCE_DIR");
  EXPECT_EQ(f.code, 2);
  EXPECT_NE(f.err.find("the mission cannot start: " + folder / "src/data/levels.json" + ": not valid JSON"),
            std::string::npos)
      << f.err;
}

}  // namespace
}  // namespace rb
