// Validation of the mission data file: every fault is one line naming the
// file, the level and the field.

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "scenes/city/LevelFile.h"
#include "shop/ShopCatalogue.h"

namespace rb {
namespace {

using nlohmann::json;

// Builds a small level document in memory, changes parts of it, and checks what the level parser
// returns or which exact message it gives. Most tests take a fresh ValidFile, edit the JSON tree,
// dump it to text and pass that to ParseLevelFile with the name "levels.json", which then opens
// each message. A parse that succeeds is read through the returned file, and one that fails leaves
// its reason in the error string. No document is shared between tests or table rows, so each fault
// stands alone. The last two tests go through LoadLevelFile and a path on disk instead.
json Pose(float x, float z) { return {{"position", {x, 0.5, z}}}; }

// A switch at (5, 2, 5) to `vehicle`, which waits at (x, 0, z).
json SwitchTo(const char* vehicle, float x, float z) {
  // The trigger's place is fixed, so the caller's x and z decide how far off the vehicle waits.
  // The parser allows 40 units: (20, 5) is about 15 away and passes, while (5, 60) is about 55
  // away and is refused.
  return {{"kind", "trigger"},  {"trigger", "VehiclesSwitcher"}, {"position", {5, 2, 5}}, {"size", {4, 4, 4}},
          {"vehicle", vehicle}, {"vehicleAt", Pose(x, z)}};
}

// The fault tables depend on these exact numbers, so a change here also changes the counts and
// indices in their expected messages.
json ValidFile() {
  json world;
  // Ten start points and seventeen enemy points are exactly the minimum, so erasing one entry is
  // enough to reach the "has 9" and "has 16" faults.
  for (int i = 0; i < 10; ++i) world["freeModeStartingPositions"].push_back(Pose(i * 10.0f, 0));
  for (int i = 0; i < 17; ++i) world["freeModeEnemyLocations"].push_back(Pose(0, i * 10.0f));
  // A position is the middle of its box, so this area runs from -50 to 50 in x and z and from -25
  // to 25 in y.
  world["playArea"] = {{"position", {0, 0, 0}}, {"size", {100, 50, 100}}};
  // Both enemies count as kills, so 2 kills is the most this wave can ask for; asking for 3, or
  // swapping one enemy for a WalkingRobot, makes it unwinnable.
  json wave = {
      {"kind", "wave"},
      {"kills", 2},
      {"enemies",
       {{{"template", "EnemyCar"}, {"position", {1, 0, 1}}}, {{"template", "GunTower"}, {"position", {2, 0, 2}}}}}};
  json trigger = {{"kind", "trigger"},
                  {"trigger", "PickUpPassengers"},
                  {"position", {5, 2, 5}},
                  {"size", {4, 4, 4}},
                  {"pickups", {{{"type", 3}, {"position", {1, 1, 1}}}}}};
  // The vehicle, NumberOfCheckpoints and AccomplishmentKey are left out on purpose, so that the
  // tests can see what the parser fills in for them.
  json level = {
      {"number", 1},       {"LevelStartingText", "Go"}, {"TimeToComplete", 60},           {"PlayerHealth", 900},
      {"RewardCash", 100}, {"TotalEnemies", 2},         {"PlayerSpawnPoint", Pose(0, 0)}, {"stages", {wave, trigger}}};
  // Level 2 differs only in its number, because levels must be numbered from 1 in order.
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
  // The file gives no checkpoint count, so it comes from the number of stages, here a wave and a
  // trigger.
  EXPECT_EQ(l.NumberOfCheckpoints, 2);
  // There is one entry for the wave and none for the trigger stage.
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
  // The pick-up stage is replaced, so the level becomes a wave, a switch from truck to plane, and
  // a switch back to the truck. Each switch must name a vehicle other than the one being driven at
  // that point.
  doc["levels"][0]["stages"][1] = SwitchTo("plane", 20, 5);
  doc["levels"][0]["stages"].push_back(SwitchTo("truck", 5, 30));
  std::string error;
  auto file = ParseLevelFile(doc.dump(), "levels.json", error);
  ASSERT_TRUE(file) << error;
  const LevelDefinition& l = file->levels[0];
  EXPECT_EQ(l.vehicle, "truck");
  // The starting vehicle comes first, and the truck is listed once although the last stage returns
  // to it.
  EXPECT_EQ(l.Vehicles(), (std::vector<std::string>{"truck", "plane"}));
  ASSERT_NE(l.WaitingSpot("plane"), nullptr);
  // The height of 0.5 comes from Pose, which SwitchTo uses for the waiting place.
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
    // A plain function pointer is enough here because none of these lambdas captures anything.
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
       "levels.json: level 1: field \"stages[0].kills\": is 3 but the wave has only 2 enemies whose destruction counts "
       "as a kill"},
      {"walking robots are not counted",
       [](json& d) { d["levels"][0]["stages"][0]["enemies"][1]["template"] = "WalkingRobot"; },
       "levels.json: level 1: field \"stages[0].kills\": is 2 but the wave has only 1 enemies whose destruction counts "
       "as a kill"},
      {"unknown trigger", [](json& d) { d["levels"][1]["stages"][1]["trigger"] = "Teleporter"; },
       "levels.json: level 2: field \"stages[1].trigger\": unknown checkpoint trigger \"Teleporter\""},
      {"more checkpoints than stages", [](json& d) { d["levels"][0]["NumberOfCheckpoints"] = 3; },
       "levels.json: level 1: field \"NumberOfCheckpoints\": is 3 but there are only 2 stages"},
      {"levels out of order", [](json& d) { d["levels"][1]["number"] = 5; },
       "levels.json: level 2: field \"number\": is 5 but levels must be numbered 1, 2, 3... in order (expected 2)"},
      {"bad spawn",
       [](json& d) {
         // Two numbers still make a JSON list, so this tests the length of the list and not its
         // type.
         d["levels"][0]["PlayerSpawnPoint"]["position"] = {1, 2};
       },
       "levels.json: level 1: field \"PlayerSpawnPoint.position\": must be three numbers [x, y, z]"},
      {"flat trigger",
       [](json& d) {
         // Only the height is zero, which shows that one flat side is enough to refuse the box.
         d["levels"][0]["stages"][1]["size"] = {4, 0, 4};
       },
       "levels.json: level 1: field \"stages[1].size\": must be three positive numbers"},
      {"pickup without a place", [](json& d) { d["levels"][0]["stages"][1]["pickups"][0].erase("position"); },
       "levels.json: level 1: field \"stages[1].pickups[0].position\": is missing"},
      {"empty accomplishment key", [](json& d) { d["levels"][1]["AccomplishmentKey"] = ""; },
       "levels.json: level 2: field \"AccomplishmentKey\": must not be empty"},
      {"shared accomplishment key", [](json& d) { d["levels"][1]["AccomplishmentKey"] = "Level1Accomplishment"; },
       "levels.json: level 2: field \"AccomplishmentKey\": \"Level1Accomplishment\" is already used by level 1"},
      {"flat bridge",
       [](json& d) {
         // The first bridge is sound and the second has no height, so the message must carry index
         // 1 and not just the first entry's.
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
       [](json& d) {
         // The waiting place is erased again on the next line, leaving a switch that is complete
         // except for vehicleAt.
         d["levels"][0]["stages"][1] = SwitchTo("truck", 5, 5);
         d["levels"][0]["stages"][1].erase("vehicleAt");
       },
       "levels.json: level 1: field \"stages[1].vehicleAt\": is missing: a switch says where its vehicle waits"},
      {"a switch's vehicle far away", [](json& d) { d["levels"][0]["stages"][1] = SwitchTo("truck", 5, 60); },
       "levels.json: level 1: field \"stages[1].vehicleAt.position\": is 55 units from the trigger; a switch's "
       "vehicle waits within 40"},
      {"a switch to the vehicle the player is in",
       [](json& d) {
         d["levels"][0]["vehicle"] = "truck";
         // The truck waits 5 units from the trigger, well within reach, so the only fault left is
         // switching to the vehicle already being driven.
         d["levels"][0]["stages"][1] = SwitchTo("truck", 5, 10);
       },
       "levels.json: level 1: field \"stages[1].vehicle\": is \"truck\", the vehicle the player is in already"},
  };
  for (const Case& c : cases) {
    json doc = ValidFile();
    c.spoil(doc);
    std::string error;
    EXPECT_FALSE(ParseLevelFile(doc.dump(), "levels.json", error)) << c.what;
    // The whole text is compared, so rewording a message in the parser means changing its row here
    // too.
    EXPECT_EQ(error, c.message) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
  }
}

// Every number, text and list has a limit, so nothing in the file can make
// the game build without end, overflow, or draw a text it cannot; each fault
// is refused at once, naming the field.
TEST(LevelFile, ValuesBeyondTheirLimitsAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    // This table needs std::function because one row captures longName, which a function pointer
    // cannot hold.
    std::function<void(json&)> spoil;
    std::string message;
  };
  const std::string longName(5000, 'Q');
  const Case cases[] = {
      {"a water box as big as a country",
       [](json& d) {
         // This box would also reach past the play area, but the limit on each number is reported
         // first.
         d["world"]["water"] = {{{"position", {0, 0, 0}}, {"size", {1e7, 4, 1e7}}}};
       },
       "levels.json: world: field \"water[0].size\": has 1e+07; each number must be from -4000 to 4000"},
      {"water beyond the play area",
       [](json& d) {
         // Centred on x 90 and 40 wide, the water spans 70 to 110, wholly past the area's edge at
         // 50, though each number is within its own limit.
         d["world"]["water"] = {{{"position", {90, 0, 0}}, {"size", {40, 4, 40}}}};
       },
       "levels.json: world: field \"water[0]\": lies outside the play area (-50..50, -25..25, -50..50)"},
      {"a play area too big to cover",
       [](json& d) {
         // The width of 4000 is just allowed; the height of 2000 is what breaks the limit of 1000.
         d["world"]["playArea"]["size"] = {4000, 2000, 100};
       },
       "levels.json: world: field \"playArea.size\": may be at most 4000 wide and 1000 high"},
      {"a reward beyond any cash box", [](json& d) { d["levels"][0]["RewardCash"] = 2000000000; },
       "levels.json: level 1: field \"RewardCash\": is 2000000000 but must be from 0 to 1000000"},
      {"health beyond 64 bits", [](json& d) { d["levels"][0]["PlayerHealth"] = 18446744073709551615ull; },
       "levels.json: level 1: field \"PlayerHealth\": is too large: the most is 1000000"},
      {"a day to finish", [](json& d) { d["levels"][0]["TimeToComplete"] = 86400; },
       "levels.json: level 1: field \"TimeToComplete\": is 86400 but must be from 0 to 36000"},
      {"a spawn far off the map",
       [](json& d) {
         d["levels"][0]["PlayerSpawnPoint"]["position"] = {1e6, 0, 0};
       },
       "levels.json: level 1: field \"PlayerSpawnPoint.position\": has 1e+06; each number must be from -10000 to "
       "10000"},
      {"a name of 5000 letters", [&](json& d) { d["levels"][0]["stages"][0]["enemies"][0]["template"] = longName; },
       "levels.json: level 1: field \"stages[0].enemies[0].template\": is 5000 bytes long; the most is 64"},
      {"a briefing of a megabyte", [](json& d) { d["levels"][1]["LevelStartingText"] = std::string(1 << 20, 'a'); },
       "levels.json: level 2: field \"LevelStartingText\": is 1048576 bytes long; the most is 500"},
      {"a control character in a message",
       [](json& d) { d["levels"][0]["stages"][1]["endMessage"] = std::string("a\0b", 3); },
       "levels.json: level 1: field \"stages[1].endMessage\": holds a control character (code 0) at byte 1"},
      {"a wave of 201",
       [](json& d) {
         // Copies of the first car take the wave from 2 enemies to 201, one past the limit; the 2
         // kills it asks for stay reachable.
         json& enemies = d["levels"][0]["stages"][0]["enemies"];
         while (enemies.size() < 201) enemies.push_back(enemies[0]);
       },
       "levels.json: level 1: field \"stages[0].enemies\": has 201 entries; the most is 200"},
      {"65 stages",
       [](json& d) {
         // The trigger stage is the one copied because it holds no enemies, so the limit on stages
         // is met before the limit on a level's enemies.
         json& stages = d["levels"][0]["stages"];
         while (stages.size() < 65) stages.push_back(stages[1]);
       },
       "levels.json: level 1: field \"stages\": has 65 entries; the most is 64"},
      {"a thousand and one enemies",
       [](json& d) {
         json& stages = d["levels"][0]["stages"];
         // This is a copy, so filling it to 200 leaves the level's own first wave at 2 enemies.
         json wave = stages[0];
         while (wave["enemies"].size() < 200) wave["enemies"].push_back(wave["enemies"][0]);
         // The new waves land at indices 2 to 6. The running total is 2 + 4 * 200 = 802 after
         // stage 5 and 1002 after stage 6, so stage 6 is the one named.
         for (int i = 0; i < 5; ++i) stages.push_back(wave);
       },
       "levels.json: level 1: field \"stages[6].enemies\": brings the level to 1002 enemies; the most is 1000"},
  };
  for (const Case& c : cases) {
    json doc = ValidFile();
    c.spoil(doc);
    std::string error;
    EXPECT_FALSE(ParseLevelFile(doc.dump(), "levels.json", error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
  }
}

TEST(LevelFile, TextThatIsNotAValidFileIsOneShortMessage) {
  std::string valid = ValidFile().dump();
  // Replaces the first match only, which must exist, since replace throws when find returns npos.
  // The patterns have no spaces because dump() writes compact JSON.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = valid;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    // Only the start of the message is given, since the rest of a parse error is worded by the
    // JSON library.
    std::string starts;
  };
  // The long text has no closing quote, so the string runs on to the next key's quote and breaks
  // the syntax there. The last row is 9 * 1048576 = 9437184 spaces, refused for its size rather
  // than as blank JSON.
  const Case cases[] = {
      {with("\"TimeToComplete\":60", "\"TimeToComplete\":1e999"), "levels.json: not valid JSON: number overflow"},
      {with("\"Go\"", "\"" + std::string(100000, 'x')), "levels.json: not valid JSON: parse error"},
      {with("\"Go\"", "\"\xff\xfe\""), "levels.json: not valid JSON: parse error"},
      {std::string(100, '[') + std::string(100, ']'), "levels.json: lists and objects nest more than 32 deep"},
      {std::string(9 << 20, ' '), "levels.json: is 9437184 bytes; a level file may be at most 8388608"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseLevelFile(c.text, "levels.json", error)) << c.starts;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind(c.starts, 0), 0u) << error;
    // A parse error can quote the text it stopped on, which for the 100000 letters would flood the
    // message unless it is cut short.
    EXPECT_LT(error.size(), 300u) << error;
  }
}

TEST(LevelFile, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(LoadLevelFile("/nonexistent/levels.json", error));
  // The path is given as it was passed in, with no level or field, because nothing was read.
  EXPECT_EQ(error, "/nonexistent/levels.json: cannot be opened");
}

// The shop's prices grow with the rewards: one play through the career pays
// for every bus and every suit.
TEST(LevelFile, OnePlayThroughTheCareerPaysForTheWholeShop) {
  std::string error;
  // This reads the game's real level file, so a fault in that data, or a change to its rewards or
  // to the shop's prices, can fail this test.
  auto file = LoadLevelFile(DefaultLevelFilePath(), error);
  ASSERT_TRUE(file) << error;
  long long rewards = 0, prices = 0;
  for (const LevelDefinition& def : file->levels) rewards += def.RewardCash;
  // Buses and suits are numbered from 1, so both loops include their last number.
  for (int bus = 1; bus <= shop::kBusVariants; ++bus) prices += shop::BusVariantInfo(bus).price;
  for (int suit = 1; suit <= shop::kSuits; ++suit) prices += shop::SuitInfo(suit).price;
  EXPECT_GE(rewards, prices);
}

}  // namespace
}  // namespace rb
