#pragma once
// Enemy templates by name, for wave stages in data/levels.json and the free-mode
// list. The enemy code registers its real templates here (RegisterEnemyTemplate
// from its scene set-up); a name with nothing registered yet spawns the
// placeholder enemy of PlaceholderEnemy.h, so missions are playable meanwhile.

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

// The template must outlive the program (a static); replaces any earlier one.
void RegisterEnemyTemplate(std::string_view name, const Prefab& prefab);
// The registered template, or the placeholder enemy.
const Prefab& EnemyTemplate(std::string_view name);

// The free-mode list (at least 14 entries): every kind in turn, repeated.
std::vector<const Prefab*> FreeModeEnemyTemplates();

}  // namespace rb
