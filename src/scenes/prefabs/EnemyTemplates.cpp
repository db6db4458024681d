/*
 * Resolves the enemy names used by waves to prefabs, and tells which names are kinds and which
 * kills count, by exact, case-sensitive scans of short lists; an unknown name gives null or false.
 */
#include "scenes/prefabs/EnemyTemplates.h"

#include <algorithm>

#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb {

const std::vector<std::string>& EnemyTemplateNames() {
  static const std::vector<std::string> names = {"EnemyCar",  "FlyingCar",    "GunPost",  "GroundRobot", "FlyingEnemy",
                                                 "MuscleCar", "WalkingRobot", "GunTower", "ShootingCar"};
  return names;
}

bool IsEnemyTemplateName(std::string_view name) {
  const auto& names = EnemyTemplateNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Expects a kind's name: a variant's own name is not in the list, so it gives false.
bool EnemyDeathCounts(std::string_view name) { return IsEnemyTemplateName(name) && name != "WalkingRobot"; }

const EnemyVariant* FindEnemyVariant(std::string_view name) {
  for (const EnemyVariant& v : EnemyVariants())
    if (v.name == name) return &v;
  return nullptr;
}

// Kinds are tried first, so a variant sharing a kind's name would not be reached.
const Prefab* EnemyTemplate(std::string_view name) {
  for (EnemyKind kind : AllEnemyKinds())
    if (name == EnemyKindName(kind)) return &EnemyPrefab(kind);
  if (const EnemyVariant* v = FindEnemyVariant(name)) return &EnemyPrefab(*v);
  return nullptr;
}

}  // namespace rb
