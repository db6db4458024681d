#pragma once
// The city of the gameplay scene, built from the level file's world: a grid
// of roads with blocks of flats and parks between them, the town hall with its
// beacon, a plaza of jump ramps, the lake and the river with its bridges,
// banks and road-end barriers, the edge kerbs and play-area volume, the sun,
// and the traffic lapping the inner blocks.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "scenes/city/LevelFile.h"

namespace rb {

// The height of the ground the city stands on.
inline constexpr float kStreetLevel = 0.0f;

// The water the city is built with: every water box of the world less the
// bridges across it (a river with three bridges is four pieces).
std::vector<Box> WaterPieces(const WorldDefinition& world);

// Ground, blocks, parks, the plaza, water, edge kerbs, the play area and the sun.
void BuildCity(Scene& scene, const WorldDefinition& world);

// The traffic cars, their loops kept clear of `starts` (where this load may
// put the bus).
void BuildTraffic(Scene& scene, const WorldDefinition& world, const std::vector<Vec3>& starts);

}  // namespace rb
