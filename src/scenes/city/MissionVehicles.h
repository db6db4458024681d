#pragma once
// The player's vehicles in the gameplay scene: those the mission uses (its
// start vehicle and the ones its switches name; the bus alone in free mode),
// each at its place, and the roster on the game manager's object that hands
// the player the start vehicle and parks the others where they wait.

#include "platform/core/Scene.h"

namespace rb {

class GameManager;
struct LevelDefinition;

// `level` is the career level being played, null in free mode. Sets the game
// manager's BusPlayer (the start vehicle) and its camera effect.
void BuildMissionVehicles(Scene& scene, GameManager& gm, const LevelDefinition* level);

}  // namespace rb
