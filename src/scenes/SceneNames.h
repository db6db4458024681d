#pragma once
// Names of the scenes in the build list; screens load each other by these names.

namespace rb::scene_names {

inline constexpr const char* kBoot = "Boot";
inline constexpr const char* kMainMenu = "MainMenu";
inline constexpr const char* kModeSelection = "ModeSelection";
inline constexpr const char* kLevelSelection = "LevelSelection";
inline constexpr const char* kSuitSelection = "SuitSelection";
inline constexpr const char* kGunSelection = "GunSelection";
inline constexpr const char* kGamePlay = "GamePlay";
inline constexpr const char* kPhysicsSandbox = "PhysicsSandbox";
inline constexpr const char* kEnemyArena = "EnemyArena";

}  // namespace rb::scene_names
