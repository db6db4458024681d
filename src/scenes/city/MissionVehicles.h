#pragma once
// The player's vehicles in the gameplay scene: those the mission uses (its
// start vehicle and the ones its switches name; the bus alone in free mode),
// each at its place, and the roster on the game manager's object that hands
// the player the start vehicle and parks the others where they wait.

#include <string>

#include "platform/core/Scene.h"
#include "scenes/city/LevelFile.h"

namespace rb {

class GameManager;
struct LevelDefinition;

// `level` is the career level being played, null in free mode. Sets the game
// manager's BusPlayer (the start vehicle) and its camera effect.
void BuildMissionVehicles(Scene& scene, GameManager& gm, const LevelDefinition* level);

// The missile camera's place on the mission HUD's canvas: right of the radar,
// under the time bar, clear of the on-screen controls at any screen size.
void PlaceMissileCamView(Scene& scene, GameManager& gm, Transform& canvas);

// Where a vehicle named `vehicle` stands for a pose the level file gives: a
// plane placed near the street stands on its wheels; anything else as given.
Pose VehiclePose(const std::string& vehicle, const Pose& pose);

}  // namespace rb
