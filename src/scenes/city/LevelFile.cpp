#include "scenes/city/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/AppExtensions.h"
#include "platform/storage/InstalledData.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/EnemyTemplates.h"
#include "vehicles/PlayerVehicle.h"

namespace rb {

namespace {

// A wave may use a kind's default template or any variant of it (a heavier
// car, a faster swarm): a variant counts as a kill like its kind.
bool IsWaveEnemyName(std::string_view name) { return EnemyTemplate(name) != nullptr; }

bool WaveEnemyDeathCounts(std::string_view name) {
  if (const EnemyVariant* v = FindEnemyVariant(name)) return EnemyDeathCounts(EnemyKindName(v->kind));
  return EnemyDeathCounts(name);
}

using nlohmann::json;

// Thrown inside the parser only; turned into the one-line message at the top.
struct FieldError {
  std::string field;
  std::string reason;
};

[[noreturn]] void Fail(const std::string& field, const std::string& reason) {
  throw FieldError{field, reason};
}

const json& Member(const json& obj, const std::string& key, const std::string& field) {
  if (!obj.is_object()) Fail(field, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) Fail(field.empty() ? key : field + "." + key, "is missing");
  return *it;
}

std::string Join(const std::string& field, const std::string& key) {
  return field.empty() ? key : field + "." + key;
}

double Number(const json& obj, const std::string& key, const std::string& field) {
  const json& v = Member(obj, key, field);
  if (!v.is_number()) Fail(Join(field, key), "must be a number");
  return v.get<double>();
}

int Integer(const json& obj, const std::string& key, const std::string& field, int min) {
  const json& v = Member(obj, key, field);
  if (!v.is_number_integer()) Fail(Join(field, key), "must be a whole number");
  long long n = v.get<long long>();
  if (n < min) Fail(Join(field, key), "must be at least " + std::to_string(min));
  if (n > 2000000000LL) Fail(Join(field, key), "is too large");
  return static_cast<int>(n);
}

std::string String(const json& obj, const std::string& key, const std::string& field, bool required) {
  if (!obj.contains(key)) {
    if (required) Fail(Join(field, key), "is missing");
    return {};
  }
  const json& v = obj.at(key);
  if (!v.is_string()) Fail(Join(field, key), "must be a string");
  return v.get<std::string>();
}

Vec3 Vector(const json& v, const std::string& field) {
  if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); }))
    Fail(field, "must be three numbers [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Pose ReadPose(const json& obj, const std::string& field) {
  Pose pose;
  pose.position = Vector(Member(obj, "position", field), Join(field, "position"));
  if (obj.contains("rotation")) pose.rotation = Vector(obj.at("rotation"), Join(field, "rotation"));
  return pose;
}

Box ReadBox(const json& obj, const std::string& field) {
  Box box;
  box.position = Vector(Member(obj, "position", field), Join(field, "position"));
  box.size = Vector(Member(obj, "size", field), Join(field, "size"));
  if (box.size.x <= 0 || box.size.y <= 0 || box.size.z <= 0) Fail(Join(field, "size"), "must be three positive numbers");
  return box;
}

const json& Array(const json& obj, const std::string& key, const std::string& field, size_t minSize) {
  const json& v = Member(obj, key, field);
  std::string f = Join(field, key);
  if (!v.is_array()) Fail(f, "must be a list");
  if (v.size() < minSize)
    Fail(f, "needs at least " + std::to_string(minSize) + " entries, has " + std::to_string(v.size()));
  return v;
}

std::vector<Pose> PoseList(const json& obj, const std::string& key, size_t minSize) {
  std::vector<Pose> out;
  const json& list = Array(obj, key, "", minSize);
  for (size_t i = 0; i < list.size(); ++i) out.push_back(ReadPose(list[i], key + "[" + std::to_string(i) + "]"));
  return out;
}

WorldDefinition ReadWorld(const json& w) {
  if (!w.is_object()) Fail("world", "must be an object");
  WorldDefinition world;
  // The game manager draws free-mode start points from 0..9 and enemy points from 0..16.
  world.freeModeStartingPositions = PoseList(w, "freeModeStartingPositions", 10);
  world.freeModeEnemyLocations = PoseList(w, "freeModeEnemyLocations", 17);
  if (w.contains("patrolPoints")) world.patrolPoints = PoseList(w, "patrolPoints", 0);
  world.playArea = ReadBox(Member(w, "playArea", ""), "playArea");
  if (w.contains("water")) {
    const json& list = Array(w, "water", "", 0);
    for (size_t i = 0; i < list.size(); ++i) world.water.push_back(ReadBox(list[i], "water[" + std::to_string(i) + "]"));
  }
  if (w.contains("airfield")) {
    world.airfield = ReadBox(w.at("airfield"), "airfield");
    const Box& a = *world.airfield;
    const Box& p = world.playArea;
    for (int axis : {0, 2})
      if (a.position[axis] - a.size[axis] * 0.5f < p.position[axis] - p.size[axis] * 0.5f - 0.5f ||
          a.position[axis] + a.size[axis] * 0.5f > p.position[axis] + p.size[axis] * 0.5f + 0.5f)
        Fail("airfield", "must lie inside the play area");
  }
  if (w.contains("bridges")) {
    const json& list = Array(w, "bridges", "", 0);
    for (size_t i = 0; i < list.size(); ++i)
      world.bridges.push_back(ReadBox(list[i], "bridges[" + std::to_string(i) + "]"));
  }
  return world;
}

std::string VehicleName(const json& obj, const std::string& key, const std::string& field) {
  std::string name = String(obj, key, field, true);
  if (!PlayerVehicle::ParseKind(name)) Fail(Join(field, key), "must be \"bus\", \"truck\" or \"plane\", not \"" + name + "\"");
  return name;
}

// A switch names the vehicle the player leaves in and where it waits, near
// enough to the trigger for the camera to cut across behind the fader.
void ReadSwitch(const json& s, const std::string& field, StageDefinition& stage) {
  bool names = s.contains("vehicle"), spot = s.contains("vehicleAt");
  if (stage.trigger != "VehiclesSwitcher") {
    if (names || spot) Fail(Join(field, names ? "vehicle" : "vehicleAt"), "only a VehiclesSwitcher stage names a vehicle");
    return;
  }
  if (!names) {
    if (spot) Fail(Join(field, "vehicle"), "is missing: \"vehicleAt\" says where a vehicle waits, but not which");
    return;
  }
  stage.vehicle = VehicleName(s, "vehicle", field);
  if (!spot) Fail(Join(field, "vehicleAt"), "is missing: a switch says where its vehicle waits");
  stage.vehicleAt = ReadPose(s.at("vehicleAt"), Join(field, "vehicleAt"));
  Vec3 gap = stage.vehicleAt->position - stage.volume.position;
  if (std::hypot(gap.x, gap.z) > kSwitchReach)
    Fail(Join(field, "vehicleAt.position"), "is " + std::to_string(static_cast<int>(std::hypot(gap.x, gap.z))) +
                                                " units from the trigger; a switch's vehicle waits within " +
                                                std::to_string(static_cast<int>(kSwitchReach)));
}

StageDefinition ReadStage(const json& s, const std::string& field) {
  if (!s.is_object()) Fail(field, "must be an object");
  StageDefinition stage;
  std::string kind = String(s, "kind", field, true);
  if (kind == "wave") {
    stage.kind = StageKind::Wave;
    stage.kills = Integer(s, "kills", field, 1);
    const json& list = Array(s, "enemies", field, 0);
    for (size_t i = 0; i < list.size(); ++i) {
      std::string ef = field + ".enemies[" + std::to_string(i) + "]";
      EnemySpawn spawn;
      spawn.kind = String(list[i], "template", ef, true);
      if (!IsWaveEnemyName(spawn.kind)) Fail(ef + ".template", "unknown enemy template \"" + spawn.kind + "\"");
      spawn.pose = ReadPose(list[i], ef);
      stage.enemies.push_back(spawn);
    }
    // A wave that cannot reach its target would leave the mission unwinnable;
    // only enemies whose destruction counts as a kill can reach it.
    int countable = 0;
    for (const EnemySpawn& e : stage.enemies) countable += WaveEnemyDeathCounts(e.kind) ? 1 : 0;
    if (countable < stage.kills)
      Fail(Join(field, "kills"), "is " + std::to_string(stage.kills) + " but the wave has only " +
                                     std::to_string(countable) + " enemies whose destruction counts as a kill");
  } else if (kind == "trigger") {
    stage.kind = StageKind::Trigger;
    stage.trigger = String(s, "trigger", field, true);
    const auto& names = CheckpointTriggerNames();
    if (std::find(names.begin(), names.end(), stage.trigger) == names.end())
      Fail(Join(field, "trigger"), "unknown checkpoint trigger \"" + stage.trigger + "\"");
    stage.volume = ReadBox(s, field);
    ReadSwitch(s, field, stage);
  } else {
    Fail(Join(field, "kind"), "must be \"wave\" or \"trigger\", not \"" + kind + "\"");
  }
  stage.startMessage = String(s, "startMessage", field, false);
  stage.endMessage = String(s, "endMessage", field, false);
  if (s.contains("transformationPrompt")) {
    if (!s.at("transformationPrompt").is_boolean()) Fail(Join(field, "transformationPrompt"), "must be true or false");
    stage.transformationPrompt = s.at("transformationPrompt").get<bool>();
  }
  if (s.contains("pickups")) {
    const json& list = Array(s, "pickups", field, 0);
    for (size_t i = 0; i < list.size(); ++i) {
      std::string pf = field + ".pickups[" + std::to_string(i) + "]";
      PickupDefinition pickup;
      pickup.type = Integer(list[i], "type", pf, 0);
      pickup.position = Vector(Member(list[i], "position", pf), Join(pf, "position"));
      stage.pickups.push_back(pickup);
    }
  }
  return stage;
}

LevelDefinition ReadLevel(const json& l, int expectedNumber) {
  LevelDefinition level;
  level.number = Integer(l, "number", "", 1);
  if (level.number != expectedNumber)
    Fail("number", "is " + std::to_string(level.number) + " but levels must be numbered 1, 2, 3... in order (expected " +
                       std::to_string(expectedNumber) + ")");
  level.LevelStartingText = String(l, "LevelStartingText", "", true);
  double time = Number(l, "TimeToComplete", "");
  if (!(time > 0.0)) Fail("TimeToComplete", "must be more than 0 seconds");
  level.TimeToComplete = static_cast<float>(time);
  level.PlayerHealth = Integer(l, "PlayerHealth", "", 1);
  level.RewardCash = Integer(l, "RewardCash", "", 0);
  level.TotalEnemies = Integer(l, "TotalEnemies", "", 0);
  // The preference key holding the level's accomplishment marks; levels that
  // do not name one use "Level<n>Accomplishment".
  if (l.contains("AccomplishmentKey")) {
    level.AccomplishmentKey = String(l, "AccomplishmentKey", "", true);
    if (level.AccomplishmentKey.empty()) Fail("AccomplishmentKey", "must not be empty");
  } else {
    level.AccomplishmentKey = DefaultAccomplishmentKey(level.number);
  }
  level.PlayerSpawnPoint = ReadPose(Member(l, "PlayerSpawnPoint", ""), "PlayerSpawnPoint");
  const json& stages = Array(l, "stages", "", 1);
  for (size_t i = 0; i < stages.size(); ++i) level.stages.push_back(ReadStage(stages[i], "stages[" + std::to_string(i) + "]"));
  if (l.contains("vehicle")) level.vehicle = VehicleName(l, "vehicle", "");
  // Each switch hands the player a vehicle other than the one they are in.
  std::string in = level.vehicle;
  for (size_t i = 0; i < level.stages.size(); ++i) {
    const std::string& next = level.stages[i].vehicle;
    if (next.empty()) continue;
    if (next == in)
      Fail("stages[" + std::to_string(i) + "].vehicle", "is \"" + next + "\", the vehicle the player is in already");
    in = next;
  }
  level.NumberOfCheckpoints = static_cast<int>(level.stages.size());
  if (l.contains("NumberOfCheckpoints")) {
    level.NumberOfCheckpoints = Integer(l, "NumberOfCheckpoints", "", 1);
    if (level.NumberOfCheckpoints > static_cast<int>(level.stages.size()))
      Fail("NumberOfCheckpoints", "is " + std::to_string(level.NumberOfCheckpoints) + " but there are only " +
                                      std::to_string(level.stages.size()) + " stages");
  }
  return level;
}

// The world of another level file, named relative to this one: test
// missions and drafts play in the shipped city as it is.
WorldDefinition BorrowedWorld(const std::string& name, const std::string& fileName) {
  static int depth = 0;
  if (depth > 3) Fail("worldFrom", "borrows from a file that borrows its world in turn, too deep");
  std::filesystem::path from = std::filesystem::path(fileName).parent_path() / name;
  std::string error;
  ++depth;
  std::optional<LevelFile> other = LoadLevelFile(from.string(), error);
  --depth;
  if (!other) Fail("worldFrom", error);
  return other->world;
}

}  // namespace

std::string DefaultAccomplishmentKey(int levelNumber) {
  return "Level" + std::to_string(levelNumber) + "Accomplishment";
}

const std::vector<std::string>& CheckpointTriggerNames() {
  static const std::vector<std::string> names = {"PickUpPassengers", "DropOffPassengers", "DropOffPlane",
                                                 "VehiclesSwitcher"};
  return names;
}

std::vector<std::string> LevelDefinition::Vehicles() const {
  std::vector<std::string> out = {vehicle};
  for (const StageDefinition& s : stages)
    if (!s.vehicle.empty() && std::find(out.begin(), out.end(), s.vehicle) == out.end()) out.push_back(s.vehicle);
  return out;
}

const Pose* LevelDefinition::WaitingSpot(const std::string& name) const {
  if (name == vehicle) return nullptr;
  for (const StageDefinition& s : stages)
    if (s.vehicle == name && s.vehicleAt) return &*s.vehicleAt;
  return nullptr;
}

std::vector<int> LevelDefinition::NumberOfEnemies() const {
  std::vector<int> out;
  for (const StageDefinition& s : stages)
    if (s.kind == StageKind::Wave) out.push_back(s.kills);
  return out;
}

std::optional<LevelFile> ParseLevelFile(std::string_view text, const std::string& fileName, std::string& error) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    error = fileName + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
  LevelFile file;
  file.path = fileName;
  std::string where;
  try {
    if (!doc.is_object()) Fail("", "the file must hold an object with \"world\" and \"levels\"");
    if (doc.contains("worldFrom") && !doc.contains("world")) {
      file.world = BorrowedWorld(String(doc, "worldFrom", "", true), fileName);
    } else {
      where = "world: ";
      file.world = ReadWorld(Member(doc, "world", ""));
      where = "";
    }
    const json& levels = Array(doc, "levels", "", 1);
    for (size_t i = 0; i < levels.size(); ++i) {
      where = "level " + std::to_string(i + 1) + ": ";
      if (!levels[i].is_object()) Fail("", "must be an object");
      file.levels.push_back(ReadLevel(levels[i], static_cast<int>(i) + 1));
      // Two levels sharing a key would overwrite each other's marks.
      for (size_t j = 0; j < i; ++j)
        if (file.levels[j].AccomplishmentKey == file.levels[i].AccomplishmentKey)
          Fail("AccomplishmentKey", "\"" + file.levels[i].AccomplishmentKey + "\" is already used by level " +
                                        std::to_string(j + 1));
    }
  } catch (const FieldError& e) {
    error = fileName + ": " + where + (e.field.empty() ? "" : "field \"" + e.field + "\": ") + e.reason;
    return std::nullopt;
  }
  return file;
}

namespace {
constexpr const char* kLevelFileName = "levels.json";

// A developer's or a test's source tree first ($ROTORBUS_SOURCE_DIR), then
// the data installed with the game or linked into its build folder.
std::vector<std::string> LevelFileFolders() {
  std::vector<std::string> folders;
  if (const char* source = std::getenv("ROTORBUS_SOURCE_DIR"); source && *source)
    folders.push_back(std::string(source) + "/data");
  for (std::string& folder : DataSearchFolders("rotorbus")) folders.push_back(std::move(folder));
  return folders;
}
}  // namespace

std::optional<LevelFile> LoadLevelFile(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = std::string(kLevelFileName) + " was not found in any of:";
    for (const std::string& folder : LevelFileFolders()) error += " " + folder;
    error += " (is the game installed?)";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseLevelFile(buffer.str(), path, error);
}

namespace {
std::string& LevelFileOverride() {
  static std::string path;
  return path;
}
}  // namespace

std::string LevelFilePath() { return LevelFileOverride().empty() ? DefaultLevelFilePath() : LevelFileOverride(); }

void SetLevelFilePath(std::string path) { LevelFileOverride() = std::move(path); }

void RegisterLevelFileOption() {
  RegisterAppOption({"level-file",
                     "play the missions of this level file instead of data/levels.json (test missions, drafts)", false,
                     [](const std::string& path) {
                       std::string error;
                       return LoadLevelFile(path, error) ? std::string() : error;
                     },
                     "PATH", [](const std::string& path) { SetLevelFilePath(path); }});
}

std::string DefaultLevelFilePath() { return FindDataFile(LevelFileFolders(), kLevelFileName); }

}  // namespace rb
