/*
 * Turns a level file into a LevelFile, or into a one-line error, and decides which file is played.
 * LoadLevelFile checks the file on disk and passes its text to ParseLevelFile, which limits size
 * and nesting, parses the JSON and walks it through ReadFile, ReadWorld, ReadLevel and ReadStage.
 * These throw FieldError at the first bad value, so the caller gets a complete result or none. A
 * file may borrow its world from another one, which leads back into LoadLevelFile. The path set by
 * SetLevelFilePath is shared by the whole program and affects later calls of LevelFilePath.
 */
#include "scenes/city/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/GameControls.h"
#include "platform/app/AppExtensions.h"
#include "platform/storage/InstalledData.h"
#include "scenes/city/LevelFields.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/EnemyTemplates.h"
#include "vehicles/PlayerVehicle.h"

namespace rb {

namespace {

// A wave may use a kind's default template or any variant of it (a heavier
// car, a faster swarm): a variant counts as a kill like its kind.
bool IsWaveEnemyName(std::string_view name) { return EnemyTemplate(name) != nullptr; }

// Looks a variant up under the name of its kind; a name that is no variant is asked about as it
// stands. ReadStage uses the answer to tell whether a wave's kill target can be reached.
bool WaveEnemyDeathCounts(std::string_view name) {
  if (const EnemyVariant* v = FindEnemyVariant(name)) return EnemyDeathCounts(EnemyKindName(v->kind));
  return EnemyDeathCounts(name);
}

using namespace level_fields;

// A text the player reads; "{Rocket}" in it becomes the key the player has
// for that action, so a mark that names no action is a fault of the file.
std::string PlayerText(const json& obj, const std::string& key, const std::string& field, bool required) {
  // Length and control characters are checked first; kMaxTextBytes is above the name limit, so
  // line breaks are allowed here.
  std::string text = Text(obj, key, field, required, kMaxTextBytes);
  if (std::string mark = controls::UnknownControlMark(text); !mark.empty())
    Fail(Join(field, key), "names no action in {" + mark +
                               "} (marks in braces name an action of the controls, "
                               "such as {Rocket} or {Gunner})");
  return text;
}

// A box's position is its centre: a centre of 0 and a size of 200 span -100 to 100, and a point at
// exactly 100 is still inside. The message drops the fractions of the limits.
void InsidePlayArea(const Box& area, Vec3 p, const std::string& field) {
  Vec3 lo = area.position - area.size * 0.5f, hi = area.position + area.size * 0.5f;
  if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y || p.z < lo.z || p.z > hi.z)
    Fail(field, "lies outside the play area (" + std::to_string(static_cast<int>(lo.x)) + ".." +
                    std::to_string(static_cast<int>(hi.x)) + ", " + std::to_string(static_cast<int>(lo.y)) + ".." +
                    std::to_string(static_cast<int>(hi.y)) + ", " + std::to_string(static_cast<int>(lo.z)) + ".." +
                    std::to_string(static_cast<int>(hi.z)) + ")");
}

// Water and bridges are built, and walked round by the enemies' navigation
// mesh: their whole footprint must lie on the play area's ground.
void FootprintInside(const Box& area, const Box& box, const std::string& field) {
  // The play area is an axis-aligned box, so four corners inside mean that the whole footprint is.
  // With an edge at 100, a box centred at 95 and 20 wide has a corner at 105 and fails. The
  // corners take the area's own height, so the box's height is not tested.
  Vec3 half = box.size * 0.5f;
  for (float dx : {-half.x, half.x})
    for (float dz : {-half.z, half.z})
      InsidePlayArea(area, {box.position.x + dx, area.position.y, box.position.z + dz}, field);
}

// ReadBox allows up to kMaxPlayAreaWidth on every axis, so the lower limit on height has to be
// applied here: a height of 1500 passes ReadBox and fails this check.
Box ReadPlayArea(const json& w) {
  Box area = ReadBox(Member(w, "playArea", ""), "playArea");
  if (area.size.x > kMaxPlayAreaWidth || area.size.z > kMaxPlayAreaWidth || area.size.y > kMaxPlayAreaHeight)
    Fail("playArea.size", "may be at most " + std::to_string(static_cast<int>(kMaxPlayAreaWidth)) + " wide and " +
                              std::to_string(static_cast<int>(kMaxPlayAreaHeight)) + " high");
  return area;
}

// Fields are named from the key alone, as in "patrolPoints[3]"; ReadFile's "world: " prefix
// supplies the rest of the place in the message.
std::vector<Pose> PoseList(const json& obj, const std::string& key, size_t minSize) {
  std::vector<Pose> out;
  const json& list = Array(obj, key, "", minSize, kMaxPoints);
  for (size_t i = 0; i < list.size(); ++i) {
    std::string field = key + "[" + std::to_string(i) + "]";
    out.push_back(ReadPose(list[i], field));
  }
  return out;
}

std::vector<Box> BoxList(const json& obj, const std::string& key, const Box& area) {
  std::vector<Box> out;
  // A missing key means no boxes; a key that is present must hold a list, though an empty one will
  // do.
  if (!obj.contains(key)) return out;
  const json& list = Array(obj, key, "", 0, kMaxBoxes);
  for (size_t i = 0; i < list.size(); ++i) {
    std::string field = key + "[" + std::to_string(i) + "]";
    out.push_back(ReadBox(list[i], field));
    FootprintInside(area, out.back(), field);
  }
  return out;
}

WorldDefinition ReadWorld(const json& w) {
  if (!w.is_object()) Fail("world", "must be an object");
  WorldDefinition world;
  // The game manager draws free-mode start points from 0..9 and enemy points from 0..16.
  world.freeModeStartingPositions = PoseList(w, "freeModeStartingPositions", 10);
  world.freeModeEnemyLocations = PoseList(w, "freeModeEnemyLocations", 17);
  if (w.contains("patrolPoints")) world.patrolPoints = PoseList(w, "patrolPoints", 0);
  // Has to come before water, airfield and bridges, whose footprints are checked against it.
  world.playArea = ReadPlayArea(w);
  world.water = BoxList(w, "water", world.playArea);
  if (w.contains("airfield")) {
    world.airfield = ReadBox(w.at("airfield"), "airfield");
    FootprintInside(world.playArea, *world.airfield, "airfield");
  }
  world.bridges = BoxList(w, "bridges", world.playArea);
  return world;
}

// The kind is parsed only to check it; the name itself is kept, and the levels compare vehicles by
// that text.
std::string VehicleName(const json& obj, const std::string& key, const std::string& field) {
  std::string name = Name(obj, key, field);
  if (!PlayerVehicle::ParseKind(name))
    Fail(Join(field, key), "must be \"bus\", \"truck\" or \"plane\", not " + Quoted(name));
  return name;
}

// A switch names the vehicle the player leaves in and where it waits, near
// enough to the trigger for the camera to cut across behind the fader.
void ReadSwitch(const json& s, const std::string& field, StageDefinition& stage) {
  // On a VehiclesSwitcher stage the two keys go together: both or neither. With neither, the
  // stage's vehicle stays empty, and ReadLevel takes that as no change of vehicle.
  bool names = s.contains("vehicle"), spot = s.contains("vehicleAt");
  if (stage.trigger != "VehiclesSwitcher") {
    if (names || spot)
      Fail(Join(field, names ? "vehicle" : "vehicleAt"), "only a VehiclesSwitcher stage names a vehicle");
    return;
  }
  if (!names) {
    if (spot) Fail(Join(field, "vehicle"), "is missing: \"vehicleAt\" says where a vehicle waits, but not which");
    return;
  }
  stage.vehicle = VehicleName(s, "vehicle", field);
  if (!spot) Fail(Join(field, "vehicleAt"), "is missing: a switch says where its vehicle waits");
  stage.vehicleAt = ReadPose(s.at("vehicleAt"), Join(field, "vehicleAt"));
  // Measured from the centre of the trigger volume, so the volume must have been read already.
  // Only the ground distance counts: a gap of 30 in x and 40 in z is 50 units, whatever the
  // difference in height.
  Vec3 gap = stage.vehicleAt->position - stage.volume.position;
  if (std::hypot(gap.x, gap.z) > kSwitchReach)
    Fail(Join(field, "vehicleAt.position"), "is " + std::to_string(static_cast<int>(std::hypot(gap.x, gap.z))) +
                                                " units from the trigger; a switch's vehicle waits within " +
                                                std::to_string(static_cast<int>(kSwitchReach)));
}

// An empty list passes here; ReadStage then refuses it, because a wave needs at least one kill.
std::vector<EnemySpawn> ReadWave(const json& s, const std::string& field) {
  std::vector<EnemySpawn> enemies;
  const json& list = Array(s, "enemies", field, 0, kMaxWaveEnemies);
  for (size_t i = 0; i < list.size(); ++i) {
    std::string ef = field + ".enemies[" + std::to_string(i) + "]";
    EnemySpawn spawn;
    // The name is stored as written, so a variant keeps its own name and is not reduced to its
    // kind.
    spawn.kind = Name(list[i], "template", ef);
    if (!IsWaveEnemyName(spawn.kind)) Fail(ef + ".template", "unknown enemy template " + Quoted(spawn.kind));
    spawn.pose = ReadPose(list[i], ef);
    enemies.push_back(spawn);
  }
  return enemies;
}

std::vector<PickupDefinition> ReadPickups(const json& s, const std::string& field) {
  std::vector<PickupDefinition> pickups;
  // Pickups are optional, and a stage without the key gets an empty list.
  if (!s.contains("pickups")) return pickups;
  const json& list = Array(s, "pickups", field, 0, kMaxPickups);
  for (size_t i = 0; i < list.size(); ++i) {
    std::string pf = field + ".pickups[" + std::to_string(i) + "]";
    PickupDefinition pickup;
    pickup.type = Integer(list[i], "type", pf, 0, kMaxCount);
    pickup.position = Vector(Member(list[i], "position", pf), Join(pf, "position"), kMaxWorldOffset);
    pickups.push_back(pickup);
  }
  return pickups;
}

// "kind" decides which keys are read. Keys that belong to the other kind are not looked at, so
// "enemies" on a trigger stage has no effect and raises no error. Messages, camera and prompt
// flags and pickups are read for both kinds.
StageDefinition ReadStage(const json& s, const std::string& field) {
  if (!s.is_object()) Fail(field, "must be an object");
  StageDefinition stage;
  std::string kind = Name(s, "kind", field);
  if (kind == "wave") {
    stage.kind = StageKind::Wave;
    stage.kills = Integer(s, "kills", field, 1, static_cast<int>(kMaxWaveEnemies));
    stage.enemies = ReadWave(s, field);
    // A wave that cannot reach its target would leave the mission unwinnable;
    // only enemies whose destruction counts as a kill can reach it.
    int countable = 0;
    // Counts only the enemies that can add to the kills: with a target of 5 and six enemies of
    // which four count, the stage is refused even though six is more than five.
    for (const EnemySpawn& e : stage.enemies) countable += WaveEnemyDeathCounts(e.kind) ? 1 : 0;
    if (countable < stage.kills)
      Fail(Join(field, "kills"), "is " + std::to_string(stage.kills) + " but the wave has only " +
                                     std::to_string(countable) + " enemies whose destruction counts as a kill");
  } else if (kind == "trigger") {
    stage.kind = StageKind::Trigger;
    stage.trigger = Name(s, "trigger", field);
    const auto& names = CheckpointTriggerNames();
    if (std::find(names.begin(), names.end(), stage.trigger) == names.end())
      Fail(Join(field, "trigger"), "unknown checkpoint trigger " + Quoted(stage.trigger));
    // The trigger's "position" and "size" stand directly in the stage object. This must come
    // before ReadSwitch, which measures from the volume.
    stage.volume = ReadBox(s, field);
    ReadSwitch(s, field, stage);
    if (s.contains("passengers")) {
      if (stage.trigger != "PickUpPassengers")
        Fail(Join(field, "passengers"), "only a PickUpPassengers stage has passengers waiting");
      stage.passengers = Integer(s, "passengers", field, 1, kMaxPassengers);
    }
  } else {
    Fail(Join(field, "kind"), "must be \"wave\" or \"trigger\", not " + Quoted(kind));
  }
  stage.startMessage = PlayerText(s, "startMessage", field, false);
  stage.endMessage = PlayerText(s, "endMessage", field, false);
  // Without the key the flag keeps the default of StageDefinition; the same goes for the missile
  // camera.
  if (s.contains("transformationPrompt")) stage.transformationPrompt = Flag(s, "transformationPrompt", field);
  if (s.contains("missileCamera")) stage.missileCamera = Flag(s, "missileCamera", field);
  stage.pickups = ReadPickups(s, field);
  return stage;
}

// Expects the level's place in the list, counted from 1, so that a level's number and its index in
// LevelFile::levels cannot drift apart.
LevelDefinition ReadLevel(const json& l, int expectedNumber) {
  LevelDefinition level;
  level.number = Integer(l, "number", "", 1, static_cast<int>(kMaxLevels));
  if (level.number != expectedNumber)
    Fail("number", "is " + std::to_string(level.number) +
                       " but levels must be numbered 1, 2, 3... in order (expected " + std::to_string(expectedNumber) +
                       ")");
  level.LevelStartingText = PlayerText(l, "LevelStartingText", "", true);
  level.TimeToComplete = static_cast<float>(Number(l, "TimeToComplete", "", 0.0, kMaxSeconds));
  // The range above includes 0, so it is excluded here. Testing after the conversion to float also
  // catches a tiny value such as 1e-60, which becomes 0 as a float.
  if (!(level.TimeToComplete > 0.0f)) Fail("TimeToComplete", "must be more than 0 seconds");
  level.PlayerHealth = Integer(l, "PlayerHealth", "", 1, kMaxHealth);
  level.RewardCash = Integer(l, "RewardCash", "", 0, kMaxReward);
  level.TotalEnemies = Integer(l, "TotalEnemies", "", 0, kMaxCount);
  // The preference key holding the level's accomplishment marks; levels that
  // do not name one use "Level<n>Accomplishment".
  if (l.contains("AccomplishmentKey")) {
    level.AccomplishmentKey = Name(l, "AccomplishmentKey", "");
    if (level.AccomplishmentKey.empty()) Fail("AccomplishmentKey", "must not be empty");
  } else {
    level.AccomplishmentKey = DefaultAccomplishmentKey(level.number);
  }
  level.PlayerSpawnPoint = ReadPose(Member(l, "PlayerSpawnPoint", ""), "PlayerSpawnPoint");
  const json& stages = Array(l, "stages", "", 1, kMaxStages);
  size_t enemies = 0;
  for (size_t i = 0; i < stages.size(); ++i) {
    std::string field = "stages[" + std::to_string(i) + "]";
    level.stages.push_back(ReadStage(stages[i], field));
    // The sum is checked after each stage, because waves within their own limit can still be too
    // many together: five waves of 200 make exactly 1000 and pass, a sixth brings the level to
    // 1200 and fails.
    enemies += level.stages.back().enemies.size();
    if (enemies > kMaxLevelEnemies)
      Fail(field + ".enemies", "brings the level to " + std::to_string(enemies) + " enemies; the most is " +
                                   std::to_string(kMaxLevelEnemies));
  }
  // Without the key the level keeps the default vehicle of LevelDefinition. It must be settled
  // before the loop below, which starts from it.
  if (l.contains("vehicle")) level.vehicle = VehicleName(l, "vehicle", "");
  // Each switch hands the player a vehicle other than the one they are in.
  std::string in = level.vehicle;
  // Follows the vehicle through the stages. Starting in the bus, switches to truck and then bus
  // are fine; truck and then truck fails at the second. Stages that name no vehicle leave it as it
  // was.
  for (size_t i = 0; i < level.stages.size(); ++i) {
    const std::string& next = level.stages[i].vehicle;
    if (next.empty()) continue;
    if (next == in)
      Fail("stages[" + std::to_string(i) + "].vehicle", "is \"" + next + "\", the vehicle the player is in already");
    in = next;
  }
  // The file may give a smaller number than there are stages, but not a larger one.
  level.NumberOfCheckpoints = static_cast<int>(level.stages.size());
  if (l.contains("NumberOfCheckpoints")) {
    level.NumberOfCheckpoints = Integer(l, "NumberOfCheckpoints", "", 1, static_cast<int>(kMaxStages));
    if (level.NumberOfCheckpoints > static_cast<int>(level.stages.size()))
      Fail("NumberOfCheckpoints", "is " + std::to_string(level.NumberOfCheckpoints) + " but there are only " +
                                      std::to_string(level.stages.size()) + " stages");
  }
  return level;
}

// The world of another level file, named relative to this one: test
// missions and drafts play in the shipped city as it is.
WorldDefinition BorrowedWorld(const std::string& name, const std::string& fileName) {
  // Counts the borrowed files being loaded at this moment, across the nested calls. It is what
  // ends a circle: a file that borrows from itself is loaded four more times, and the fifth
  // attempt fails here.
  static int depth = 0;
  if (depth > 3) Fail("worldFrom", "borrows from a file that borrows its world in turn, too deep");
  // Relative to the folder of the borrowing file, not the working directory: "../levels.json" in
  // data/tests/a.json means data/tests/../levels.json.
  std::filesystem::path from = std::filesystem::path(fileName).parent_path() / name;
  std::string error;
  ++depth;
  // The other file is loaded and checked as a whole, so a mistake in one of its levels also stops
  // the borrowing, although only its world is used.
  std::optional<LevelFile> other = LoadLevelFile(from.string(), error);
  // Reached after a failed load too, since LoadLevelFile turns field and JSON errors into an empty
  // result instead of letting them through.
  --depth;
  if (!other) Fail("worldFrom", error);
  return other->world;
}

}  // namespace

// Level 3 gets "Level3Accomplishment". Marks are stored under this key, so a different pattern
// would no longer find those already saved.
std::string DefaultAccomplishmentKey(int levelNumber) {
  return "Level" + std::to_string(levelNumber) + "Accomplishment";
}

// The one list that ReadStage accepts. ReadSwitch and the passenger check compare against the same
// spellings, so a renamed trigger has to change there as well.
const std::vector<std::string>& CheckpointTriggerNames() {
  static const std::vector<std::string> names = {"PickUpPassengers", "DropOffPassengers", "DropOffPlane",
                                                 "VehiclesSwitcher"};
  return names;
}

// The starting vehicle comes first, then the others in the order of their first switch, each once:
// bus, truck, bus gives bus and truck.
std::vector<std::string> LevelDefinition::Vehicles() const {
  std::vector<std::string> out = {vehicle};
  for (const StageDefinition& s : stages)
    if (!s.vehicle.empty() && std::find(out.begin(), out.end(), s.vehicle) == out.end()) out.push_back(s.vehicle);
  return out;
}

// Null for the vehicle the level starts with, even when a later switch hands it back, and for a
// name no stage uses. Otherwise it points into the first stage that names the vehicle, so it is
// valid only while the level's stages stay unchanged.
const Pose* LevelDefinition::WaitingSpot(const std::string& name) const {
  if (name == vehicle) return nullptr;
  for (const StageDefinition& s : stages)
    if (s.vehicle == name && s.vehicleAt) return &*s.vehicleAt;
  return nullptr;
}

// Gives the kill target of each wave, not the number of enemies placed in it. Trigger stages are
// left out, so the index counts waves, not stages: a wave of 5, a trigger and a wave of 8 give {5,
// 8}.
std::vector<int> LevelDefinition::NumberOfEnemies() const {
  std::vector<int> out;
  for (const StageDefinition& s : stages)
    if (s.kind == StageKind::Wave) out.push_back(s.kills);
  return out;
}

namespace {

// The parser's own words without its prefix, and short: its "last read"
// part repeats as much of the file as it had read of the bad token.
std::string ParserReason(const json::exception& e) {
  std::string what = e.what();
  if (size_t close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  constexpr size_t kMost = 200;
  return what.size() > kMost ? what.substr(0, kMost) + "..." : what;
}

// Keeps `where` at the part being read, so that when a reader throws, ParseLevelFile still knows
// which level or world to name. It therefore has to be set before the reader is called.
void ReadFile(const json& doc, LevelFile& file, std::string& where) {
  if (!doc.is_object()) Fail("", "the file must hold an object with \"world\" and \"levels\"");
  // A file with both keys uses its own world, and "worldFrom" is then ignored.
  if (doc.contains("worldFrom") && !doc.contains("world")) {
    file.world = BorrowedWorld(Text(doc, "worldFrom", "", true, kMaxPathBytes), file.path);
  } else {
    where = "world: ";
    file.world = ReadWorld(Member(doc, "world", ""));
    where = "";
  }
  const json& levels = Array(doc, "levels", "", 1, kMaxLevels);
  for (size_t i = 0; i < levels.size(); ++i) {
    where = "level " + std::to_string(i + 1) + ": ";
    if (!levels[i].is_object()) Fail("", "must be an object");
    // Levels are added in list order, so file.levels[i] is the one just read when the keys are
    // compared below.
    file.levels.push_back(ReadLevel(levels[i], static_cast<int>(i) + 1));
    // Two levels sharing a key would overwrite each other's marks.
    for (size_t j = 0; j < i; ++j)
      if (file.levels[j].AccomplishmentKey == file.levels[i].AccomplishmentKey)
        Fail("AccomplishmentKey",
             Quoted(file.levels[i].AccomplishmentKey) + " is already used by level " + std::to_string(j + 1));
  }
}

}  // namespace

// On failure the result is empty and `error` holds one line that starts with the file name; on
// success `error` is left as it was.
std::optional<LevelFile> ParseLevelFile(std::string_view text, const std::string& fileName, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = fileName + ": is " + std::to_string(text.size()) + " bytes; a level file may be at most " +
            std::to_string(kMaxFileBytes);
    return std::nullopt;
  }
  if (NestingDepth(text) > kMaxNesting) {
    error = fileName + ": lists and objects nest more than " + std::to_string(kMaxNesting) + " deep";
    return std::nullopt;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // bad syntax or encoding, a number out of range (1e999)
    error = fileName + ": not valid JSON: " + ParserReason(e);
    return std::nullopt;
  }
  LevelFile file;
  // Set before ReadFile runs, because a borrowed world is looked up relative to this path.
  file.path = fileName;
  std::string where;
  try {
    ReadFile(doc, file, where);
  } catch (const FieldError& e) {
    // Puts the place together from the outside in, for example: levels.json: level 2: field
    // "stages[0].kills": is missing. Errors about a whole part have no field name and leave that
    // piece out.
    error = fileName + ": " + where + (e.field.empty() ? "" : "field \"" + e.field + "\": ") + e.reason;
    return std::nullopt;
  } catch (const json::exception& e) {
    error = fileName + ": " + where + ParserReason(e);
    return std::nullopt;
  }
  return file;
}

namespace {
constexpr const char* kLevelFileName = "levels.json";

// A developer's or a test's source tree first ($ROTORBUS_SOURCE_DIR), then
// the data installed with the game or linked into its build folder.
std::vector<std::string> LevelFileFolders() {
  // The order is the priority in the search. A variable that is set but empty counts as unset,
  // since it would otherwise point at "/data".
  std::vector<std::string> folders;
  if (const char* source = std::getenv("ROTORBUS_SOURCE_DIR"); source && *source)
    folders.push_back(std::string(source) + "/data");
  for (std::string& folder : DataSearchFolders("rotorbus")) folders.push_back(std::move(folder));
  return folders;
}
}  // namespace

std::optional<LevelFile> LoadLevelFile(const std::string& path, std::string& error) {
  // An empty path stands for a default file that was not found, so the message lists the folders
  // of the search.
  if (path.empty()) {
    error = std::string(kLevelFileName) + " was not found in any of:";
    for (const std::string& folder : LevelFileFolders()) error += " " + folder;
    error += " (is the game installed?)";
    return std::nullopt;
  }
  std::error_code ec;
  // The overloads with an error code report a failure through `ec` instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + (std::filesystem::exists(path, ec) ? ": is not a file" : ": cannot be opened");
    return std::nullopt;
  }
  // Refuses a large file before any of it is read into memory. If the size cannot be determined,
  // the load goes on, and ParseLevelFile applies the same limit to the text.
  if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes) {
    error = path + ": is " + std::to_string(size) + " bytes; a level file may be at most " +
            std::to_string(kMaxFileBytes);
    return std::nullopt;
  }
  // Binary mode keeps the bytes as they are on disk, so the byte counts in the messages match the
  // file.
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
// Empty means that no other file was chosen. As a static inside a function it is built on first
// use, so it does not depend on the order in which globals are initialised.
std::string& LevelFileOverride() {
  static std::string path;
  return path;
}
}  // namespace

// Without an override the folders are searched again at each call, and the result may be empty;
// LoadLevelFile turns that into its "not found" message.
std::string LevelFilePath() { return LevelFileOverride().empty() ? DefaultLevelFilePath() : LevelFileOverride(); }

// Only stores the path, without checking it; an empty one goes back to the default file.
void SetLevelFilePath(std::string path) { LevelFileOverride() = std::move(path); }

void RegisterLevelFileOption() {
  RegisterAppOption({"level-file",
                     "play the missions of this level file instead of data/levels.json (test missions, drafts)", false,
                     [](const std::string& path) {
                       // Loads the whole file just to check it and returns the reason it fails, or
                       // "" when it is good. The result is dropped: the last function keeps only
                       // the path, and the file is read again when the missions are built.
                       std::string error;
                       return LoadLevelFile(path, error) ? std::string() : error;
                     },
                     "PATH", [](const std::string& path) { SetLevelFilePath(path); }});
}

std::string DefaultLevelFilePath() { return FindDataFile(LevelFileFolders(), kLevelFileName); }

}  // namespace rb
