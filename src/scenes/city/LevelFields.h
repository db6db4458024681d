#pragma once
// Reading one field of the level file: its type, its range or length, and the
// one error path. A field that is wrong throws FieldError with its path
// ("stages[2].enemies[0].position") and the reason; ParseLevelFile turns it
// into the one-line message naming file, level and field. Every number is
// range-checked and every text and list has a most, so no value in the file
// can overflow what is built from it or make the game build without end.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "scenes/city/LevelFile.h"

namespace rb::level_fields {

using nlohmann::json;

// Limits. Fifty rich levels (several waves, dozens of enemies each) stay far
// below every one of them.
inline constexpr size_t kMaxFileBytes = 8u << 20;
inline constexpr int kMaxNesting = 32;  // lists and objects inside each other
inline constexpr size_t kMaxLevels = 200;
inline constexpr size_t kMaxStages = 64;  // per level
inline constexpr size_t kMaxWaveEnemies = 200;
inline constexpr size_t kMaxLevelEnemies = 1000;
inline constexpr size_t kMaxPickups = 100;    // per stage
inline constexpr size_t kMaxPoints = 1000;    // each list of world points
inline constexpr size_t kMaxBoxes = 200;      // water, bridges
inline constexpr size_t kMaxTextBytes = 500;  // mission texts and messages (a few lines on screen)
inline constexpr size_t kMaxNameBytes = 64;   // keys and names
inline constexpr size_t kMaxPathBytes = 400;  // a file another file names
inline constexpr double kMaxSeconds = 36000.0;
inline constexpr int kMaxHealth = 1'000'000;
inline constexpr int kMaxReward = 1'000'000;
inline constexpr int kMaxCount = 10'000;  // enemy counts, pickup types
// The play area: within this far of the origin, and at most this big (the
// enemies' navigation mesh covers it in tiles of 32 units).
inline constexpr float kMaxWorldOffset = 10000.0f;
inline constexpr float kMaxPlayAreaWidth = 4000.0f;
inline constexpr float kMaxPlayAreaHeight = 1000.0f;
inline constexpr float kMaxAngle = 720.0f;  // degrees, either way
inline constexpr int kMaxPassengers = 8;    // who wait at one stop

struct FieldError {
  std::string field;
  std::string reason;
};
[[noreturn]] void Fail(const std::string& field, const std::string& reason);

std::string Join(const std::string& field, const std::string& key);
// A name from the file for a message: quoted, and cut short when long.
std::string Quoted(std::string_view text);

const json& Member(const json& obj, const std::string& key, const std::string& field);
double Number(const json& obj, const std::string& key, const std::string& field, double min, double max);
int Integer(const json& obj, const std::string& key, const std::string& field, int min, int max);
// A text of at most maxBytes, with no control characters but line breaks
// (and none at all when it is a name or a key).
std::string Text(const json& obj, const std::string& key, const std::string& field, bool required, size_t maxBytes);
std::string Name(const json& obj, const std::string& key, const std::string& field);
bool Flag(const json& obj, const std::string& key, const std::string& field);
// A list of minSize to maxSize entries.
const json& Array(const json& obj, const std::string& key, const std::string& field, size_t minSize, size_t maxSize);

// Three numbers, each within limit of 0 (a position is further checked
// against the play area by the caller).
Vec3 Vector(const json& v, const std::string& field, float limit);
Pose ReadPose(const json& obj, const std::string& field);
Box ReadBox(const json& obj, const std::string& field);

// The deepest nesting of lists and objects in text, counted before parsing
// (the parser and the values it builds would otherwise go as deep as the
// file asks).
int NestingDepth(std::string_view text);

}  // namespace rb::level_fields
