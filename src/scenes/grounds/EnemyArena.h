#pragma once
// "EnemyArena": a walled test ground for the enemies. A concrete yard with
// walls, containers and pillars, a navigation mesh over it, one enemy of
// every kind, a traffic car on a loop, a prisoner, and the player's own bus
// with its guns, cameras and on-screen controls.
//
// A game manager runs the arena as a mission in whichever mode the preferences
// name, so missiles lower its health and a bus that takes too many hits loses
// with "Bus Damaged!"; the HUD has the radar and the hit feedback of a
// mission. The arena's level cannot be won: playing here never pays out or
// unlocks a level.

#include <string_view>

#include "platform/core/Scene.h"

namespace rb {

// Names of the arena's objects, for scripts and tests.
namespace arena {
inline constexpr std::string_view kPlayer = "BusPlayer";
inline constexpr std::string_view kGameManager = "GameManager";
inline constexpr std::string_view kPatrolPoints = "spawnPoints";
inline constexpr std::string_view kEnemies = "Enemies";
// The arena's ground is a square of this side, centred on the origin.
inline constexpr float kSize = 240.0f;
}  // namespace arena

void BuildEnemyArena(Scene& scene);

}  // namespace rb
