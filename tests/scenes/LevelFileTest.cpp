// Validation of the mission data file: every fault is one line naming the
// file, the level and the field.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenes/city/LevelFile.h"

namespace rb {
namespace {

using nlohmann::json;

json Pose(float x, float z) { return {{"position", {x, 0.5, z}}}; }

// A switch at (5, 2, 5) to `vehicle`, which waits at (x, 0, z).
json SwitchTo(const char* vehicle, float x, float z) {
  return {{"kind", "trigger"}, {"trigger", "VehiclesSwitcher"}, {"position", {5, 2, 5}}, {"size", {4, 4, 4}},
          {"vehicle", vehicle}, {"vehicleAt", Pose(x, z)}};
}

json ValidFile() {
  json world;
  for (int i = 0; i < 10; ++i) world["freeModeStartingPositions"].push_back(Pose(i * 10.0f, 0));
  for (int i = 0; i < 17; ++i) world["freeModeEnemyLocations"].push_back(Pose(0, i * 10.0f));
  world["playArea"] = {{"position", {0, 0, 0}}, {"size", {100, 50, 100}}};
  json wave = {{"kind", "wave"}, {"kills", 2},
               {"enemies", {{{"template", "EnemyCar"}, {"position", {1, 0, 1}}},
                            {{"template", "GunTower"}, {"position", {2, 0, 2}}}}}};
  json trigger = {{"kind", "trigger"}, {"trigger", "PickUpPassengers"}, {"position", {5, 2, 5}}, {"size", {4, 4, 4}},
                  {"pickups", {{{"type", 3}, {"position", {1, 1, 1}}}}}};
  json level = {{"number", 1}, {"LevelStartingText", "Go"}, {"TimeToComplete", 60}, {"PlayerHealth", 900},
                {"RewardCash", 100}, {"TotalEnemies", 2}, {"PlayerSpawnPoint", Pose(0, 0)},
                {"stages", {wave, trigger}}};
  json second = level;
  second["number"] = 2;
  return {{"world", world}, {"levels", {level, second}}};
}

TEST(LevelFile, AValidFileGivesEveryLevelValue) {
  std::string error;
  auto file = ParseLevelFile(ValidFile().dump(), "levels.json", error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->levels.size(), 2u);
  const LevelDefinition& l = file->levels[0];
  EXPECT_EQ(l.NumberOfCheckpoints, 2);
  EXPECT_EQ(l.NumberOfEnemies(), std::vector<int>{2});
  EXPECT_EQ(l.stages[1].trigger, "PickUpPassengers");
  ASSERT_EQ(l.stages[1].pickups.size(), 1u);
  EXPECT_EQ(l.stages[1].pickups[0].type, 3);
  EXPECT_EQ(file->world.freeModeEnemyLocations.size(), 17u);
  EXPECT_EQ(l.AccomplishmentKey, "Level1Accomplishment");  // named by no entry: the default
  EXPECT_EQ(file->levels[1].AccomplishmentKey, "Level2Accomplishment");
}

TEST(LevelFile, ALevelNamesItsVehicleAndItsSwitchesWhereTheNextOneWaits) {
  json doc = ValidFile();
  doc["levels"][0]["vehicle"] = "truck";
  doc["levels"][0]["stages"][1] = SwitchTo("plane", 20, 5);
  doc["levels"][0]["stages"].push_back(SwitchTo("truck", 5, 30));
  std::string error;
  auto file = ParseLevelFile(doc.dump(), "levels.json", error);
  ASSERT_TRUE(file) << error;
  const LevelDefinition& l = file->levels[0];
  EXPECT_EQ(l.vehicle, "truck");
  EXPECT_EQ(l.Vehicles(), (std::vector<std::string>{"truck", "plane"}));
  ASSERT_NE(l.WaitingSpot("plane"), nullptr);
  EXPECT_EQ(l.WaitingSpot("plane")->position, Vec3(20, 0.5f, 5));
  EXPECT_EQ(l.WaitingSpot("truck"), nullptr) << "the truck starts the mission";
  EXPECT_EQ(file->levels[1].vehicle, "bus") << "the bus when none is named";
}

TEST(LevelFile, ALevelMayNameItsAccomplishmentKey) {
  json doc = ValidFile();
  doc["levels"][1]["AccomplishmentKey"] = "DocksMarks";
  std::string error;
  auto file = ParseLevelFile(doc.dump(), "levels.json", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->levels[1].AccomplishmentKey, "DocksMarks");
}

TEST(LevelFile, EachFaultIsOneLineNamingLevelAndField) {
  struct Case {
    const char* what;
    void (*spoil)(json&);
    const char* message;
  };
  const Case cases[] = {
      {"too few start points", [](json& d) { d["world"]["freeModeStartingPositions"].erase(0); },
       "levels.json: world: field \"freeModeStartingPositions\": needs at least 10 entries, has 9"},
      {"too few enemy points", [](json& d) { d["world"]["freeModeEnemyLocations"].erase(0); },
       "levels.json: world: field \"freeModeEnemyLocations\": needs at least 17 entries, has 16"},
      {"health is text", [](json& d) { d["levels"][1]["PlayerHealth"] = "lots"; },
       "levels.json: level 2: field \"PlayerHealth\": must be a whole number"},
      {"no time", [](json& d) { d["levels"][0]["TimeToComplete"] = 0; },
       "levels.json: level 1: field \"TimeToComplete\": must be more than 0 seconds"},
      {"unknown enemy", [](json& d) { d["levels"][0]["stages"][0]["enemies"][1]["template"] = "Dragon"; },
       "levels.json: level 1: field \"stages[0].enemies[1].template\": unknown enemy template \"Dragon\""},
      {"unwinnable wave", [](json& d) { d["levels"][0]["stages"][0]["kills"] = 3; },
       "levels.json: level 1: field \"stages[0].kills\": is 3 but the wave has only 2 enemies whose destruction counts as a kill"},
      {"walking robots are not counted",
       [](json& d) { d["levels"][0]["stages"][0]["enemies"][1]["template"] = "WalkingRobot"; },
       "levels.json: level 1: field \"stages[0].kills\": is 2 but the wave has only 1 enemies whose destruction counts as a kill"},
      {"unknown trigger", [](json& d) { d["levels"][1]["stages"][1]["trigger"] = "Teleporter"; },
       "levels.json: level 2: field \"stages[1].trigger\": unknown checkpoint trigger \"Teleporter\""},
      {"more checkpoints than stages", [](json& d) { d["levels"][0]["NumberOfCheckpoints"] = 3; },
       "levels.json: level 1: field \"NumberOfCheckpoints\": is 3 but there are only 2 stages"},
      {"levels out of order", [](json& d) { d["levels"][1]["number"] = 5; },
       "levels.json: level 2: field \"number\": is 5 but levels must be numbered 1, 2, 3... in order (expected 2)"},
      {"bad spawn", [](json& d) { d["levels"][0]["PlayerSpawnPoint"]["position"] = {1, 2}; },
       "levels.json: level 1: field \"PlayerSpawnPoint.position\": must be three numbers [x, y, z]"},
      {"flat trigger", [](json& d) { d["levels"][0]["stages"][1]["size"] = {4, 0, 4}; },
       "levels.json: level 1: field \"stages[1].size\": must be three positive numbers"},
      {"pickup without a place", [](json& d) { d["levels"][0]["stages"][1]["pickups"][0].erase("position"); },
       "levels.json: level 1: field \"stages[1].pickups[0].position\": is missing"},
      {"empty accomplishment key", [](json& d) { d["levels"][1]["AccomplishmentKey"] = ""; },
       "levels.json: level 2: field \"AccomplishmentKey\": must not be empty"},
      {"shared accomplishment key", [](json& d) { d["levels"][1]["AccomplishmentKey"] = "Level1Accomplishment"; },
       "levels.json: level 2: field \"AccomplishmentKey\": \"Level1Accomplishment\" is already used by level 1"},
      {"flat bridge",
       [](json& d) {
         d["world"]["bridges"] = {{{"position", {0, 0, 0}}, {"size", {40, 1, 30}}},
                                  {{"position", {0, 0, 0}}, {"size", {40, 0, 30}}}};
       },
       "levels.json: world: field \"bridges[1].size\": must be three positive numbers"},
      {"no levels", [](json& d) { d["levels"] = json::array(); },
       "levels.json: field \"levels\": needs at least 1 entries, has 0"},
      {"unknown vehicle", [](json& d) { d["levels"][0]["vehicle"] = "tank"; },
       "levels.json: level 1: field \"vehicle\": must be \"bus\", \"truck\" or \"plane\", not \"tank\""},
      {"a pick-up naming a vehicle", [](json& d) { d["levels"][0]["stages"][1]["vehicle"] = "truck"; },
       "levels.json: level 1: field \"stages[1].vehicle\": only a VehiclesSwitcher stage names a vehicle"},
      {"a switch with nowhere to wait",
       [](json& d) { d["levels"][0]["stages"][1] = SwitchTo("truck", 5, 5); d["levels"][0]["stages"][1].erase("vehicleAt"); },
       "levels.json: level 1: field \"stages[1].vehicleAt\": is missing: a switch says where its vehicle waits"},
      {"a switch's vehicle far away", [](json& d) { d["levels"][0]["stages"][1] = SwitchTo("truck", 5, 60); },
       "levels.json: level 1: field \"stages[1].vehicleAt.position\": is 55 units from the trigger; a switch's "
       "vehicle waits within 40"},
      {"a switch to the vehicle the player is in",
       [](json& d) {
         d["levels"][0]["vehicle"] = "truck";
         d["levels"][0]["stages"][1] = SwitchTo("truck", 5, 10);
       },
       "levels.json: level 1: field \"stages[1].vehicle\": is \"truck\", the vehicle the player is in already"},
  };
  for (const Case& c : cases) {
    json doc = ValidFile();
    c.spoil(doc);
    std::string error;
    EXPECT_FALSE(ParseLevelFile(doc.dump(), "levels.json", error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

TEST(LevelFile, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(LoadLevelFile("/nonexistent/levels.json", error));
  EXPECT_EQ(error, "/nonexistent/levels.json: cannot be opened");
}

}  // namespace
}  // namespace rb
