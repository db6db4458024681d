#pragma once
// The mission data file (data/levels.json): the world points shared by all
// missions (free-mode start and enemy points, patrol points, the play area,
// water and bridges) and one entry per level with every LevelStats value and
// its stages.
// Loading validates everything a mission relies on; a bad file gives one
// message naming the file, the level and the field.
//
// Schema (angles in degrees, X pitch, Y heading, Z roll):
//   A file may borrow the world of another instead of its own:
//   "worldFrom": "../../data/levels.json" (relative to the file).
//   { "world": { "freeModeStartingPositions": [pose x>=10],
//                "freeModeEnemyLocations": [pose x>=17], "patrolPoints": [pose],
//                "playArea": box, "water": [box], "bridges": [box] (optional; a
//                bridge takes its footprint out of the water it crosses),
//                "airfield": box (optional; the airfield district, inside the
//                play area, its east edge on a road) },
//     "levels": [ { "number": 1, "LevelStartingText": "...", "TimeToComplete": 120,
//                   "PlayerHealth": 1500, "RewardCash": 1000, "TotalEnemies": 3,
//                   "AccomplishmentKey": "Level1Accomplishment" (optional, unique),
//                   "PlayerSpawnPoint": pose, "NumberOfCheckpoints": 2 (optional,
//                   defaults to the number of stages), "vehicle": "bus" | "truck" |
//                   "plane" (optional, the bus when absent: what the player starts
//                   in), "stages": [stage] } ] }
//   pose:  { "position": [x,y,z], "rotation": [x,y,z] (optional) }
//   box:   { "position": [x,y,z], "size": [x,y,z] }
//   stage: { "kind": "wave", "kills": 3, "enemies": [{ "template": "EnemyCar", pose }] }
//        | { "kind": "trigger", "trigger": "PickUpPassengers" | "DropOffPassengers" |
//            "DropOffPlane" | "VehiclesSwitcher", "position": [..], "size": [..] }
//     a "PickUpPassengers" may add "passengers": 1..8 (how many wait; 3 when absent).
//     a "VehiclesSwitcher" may add "vehicle": "bus" | "truck" | "plane" (the vehicle
//     the player leaves in, not the one they arrive in) with "vehicleAt": pose (where
//     it waits, on the ground within 40 units of the trigger; the first switch to a
//     vehicle puts it there when the mission starts).
//     any stage may add "startMessage", "endMessage" (information box when the stage
//     begins / ends), "transformationPrompt": true (the prompt shows with the stage),
//     "missileCamera": true (while the stage lasts, a picture-in-picture follows
//     the player's rockets in flight)
//     and "pickups": [{ "type": 1, "position": [..] }] (items that vanish when touched).
// NumberOfEnemies is the list of the wave stages' "kills", in stage order. A
// wave's "kills" may not exceed its enemies whose destruction counts as a kill
// (EnemyDeathCounts: walking robots do not), or the mission could not be won.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

struct Pose {
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
};

struct Box {
  Vec3 position{0.0f};
  Vec3 size{1.0f};
};

struct EnemySpawn {
  std::string kind;  // an enemy template name (EnemyTemplates.h)
  Pose pose;
};

enum class StageKind { Wave, Trigger };

struct PickupDefinition {
  int type = 0;
  Vec3 position{0.0f};
};

struct StageDefinition {
  StageKind kind = StageKind::Wave;
  int kills = 0;                    // wave: kills that complete it
  std::vector<EnemySpawn> enemies;  // wave
  std::string trigger;              // trigger: component name
  Box volume;                       // trigger
  std::string startMessage;
  std::string endMessage;
  bool transformationPrompt = false;
  bool missileCamera = false;  // the picture-in-picture follows the player's rockets during the stage
  std::vector<PickupDefinition> pickups;
  int passengers = 3;             // PickUpPassengers: how many wait at the stop
  std::string vehicle;            // VehiclesSwitcher: the vehicle the player leaves in, "" for none
  std::optional<Pose> vehicleAt;  // with vehicle: where it waits
};

struct LevelDefinition {
  int number = 0;
  std::string LevelStartingText;
  float TimeToComplete = 0.0f;
  int PlayerHealth = 0;
  int RewardCash = 0;
  int TotalEnemies = 0;
  std::string AccomplishmentKey;  // preference key of the level's marks (0..3)
  Pose PlayerSpawnPoint;
  int NumberOfCheckpoints = 0;
  std::string vehicle = "bus";  // what the player starts in
  std::vector<StageDefinition> stages;

  std::vector<int> NumberOfEnemies() const;
  // Every vehicle the level uses: its start vehicle first, then those its
  // switches name, each once.
  std::vector<std::string> Vehicles() const;
  // Where a vehicle the level switches to waits when the mission starts: the
  // spot of the first switch to it (null for the start vehicle or one never named).
  const Pose* WaitingSpot(const std::string& vehicle) const;
};

struct WorldDefinition {
  std::vector<Pose> freeModeStartingPositions;
  std::vector<Pose> freeModeEnemyLocations;
  std::vector<Pose> patrolPoints;
  Box playArea{{0.0f, 0.0f, 0.0f}, {1000.0f, 400.0f, 1000.0f}};
  std::vector<Box> water;
  // Road decks across the water: each takes its footprint out of the water
  // it crosses, and has a railing along both long sides.
  std::vector<Box> bridges;
  // The airfield district's ground (AirfieldDistrict.h): no blocks stand on it.
  std::optional<Box> airfield;
};

struct LevelFile {
  std::string path;
  WorldDefinition world;
  std::vector<LevelDefinition> levels;
};

// "Level<n>Accomplishment": the key of a level whose entry names none.
std::string DefaultAccomplishmentKey(int levelNumber);

// How far from its trigger a switch's vehicle may wait (on the ground plane):
// the camera cuts from one to the other behind the fader.
inline constexpr float kSwitchReach = 40.0f;

// Names the checkpoint trigger components a stage may use.
const std::vector<std::string>& CheckpointTriggerNames();

// Parses and validates. On failure returns nothing and sets error to one line:
// "<file>: level <n>: field \"<path>\": <reason>" (or "<file>: world: ..." /
// "<file>: ..." for problems outside a level).
std::optional<LevelFile> ParseLevelFile(std::string_view text, const std::string& fileName, std::string& error);
std::optional<LevelFile> LoadLevelFile(const std::string& path, std::string& error);

// levels.json in $ROTORBUS_SOURCE_DIR/data, else in the game's installed data
// (share/rotorbus beside the program, or in $XDG_DATA_DIRS; a build folder
// links share/rotorbus to the source tree's data). "" when it is nowhere:
// LoadLevelFile("") then names every folder it looked in.
std::string DefaultLevelFilePath();

// The level file the game plays: the one --level-file names (test missions,
// a designer's drafts), else DefaultLevelFilePath(). "" goes back to the default.
std::string LevelFilePath();
void SetLevelFilePath(std::string path);
// Registers --level-file PATH; the file is checked when the command line is read.
void RegisterLevelFileOption();

}  // namespace rb
