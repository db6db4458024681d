#pragma once
// Enemy templates by the names wave stages in data/levels.json use: the kind
// names below for a kind's default template, and the names of the variants of
// EnemyPrefabs.h (a heavier car, a faster swarm).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Prefab.h"

namespace rb {

// The enemy kinds a level may name: "EnemyCar", "FlyingCar", "GunPost",
// "GroundRobot", "FlyingEnemy", "MuscleCar", "WalkingRobot", "GunTower", "ShootingCar".
const std::vector<std::string>& EnemyTemplateNames();
bool IsEnemyTemplateName(std::string_view name);
// Whether destroying an enemy of this kind counts as a kill (a wave's target,
// the enemies-left count). Walking robots go down without being counted.
bool EnemyDeathCounts(std::string_view name);

struct EnemyVariant;
// The variant of that name, or null.
const EnemyVariant* FindEnemyVariant(std::string_view name);

// The template a wave names (a kind or a variant), or null for any other name
// (the level file turns those away when it loads).
const Prefab* EnemyTemplate(std::string_view name);

}  // namespace rb
