/*
 * Maps enemy kind names to prefabs held by address, with the placeholder enemy answering for a
 * name that has none. Register before looking up: a later registration does not change a list
 * already built.
 */
#include "scenes/EnemyTemplates.h"

#include <algorithm>
#include <map>

#include "scenes/PlaceholderEnemy.h"

namespace rb {

namespace {
// Created on first use, so it is ready whenever registration runs; std::less<> lets find take a
// string_view without building a string.
std::map<std::string, const Prefab*, std::less<>>& Registry() {
  static std::map<std::string, const Prefab*, std::less<>> registry;
  return registry;
}
constexpr size_t kFreeModeTemplates = 14;
}  // namespace

const std::vector<std::string>& EnemyTemplateNames() {
  static const std::vector<std::string> names = {"EnemyCar",    "FlyingCar",    "GunPost",
                                                 "GroundRobot", "FlyingEnemy",  "MuscleCar",
                                                 "WalkingRobot", "GunTower",    "ShootingCar"};
  return names;
}

bool IsEnemyTemplateName(std::string_view name) {
  const auto& names = EnemyTemplateNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An unknown name gives false too.
bool EnemyDeathCounts(std::string_view name) { return IsEnemyTemplateName(name) && name != "WalkingRobot"; }

void RegisterEnemyTemplate(std::string_view name, const Prefab& prefab) {
  Registry()[std::string(name)] = &prefab;
}

const Prefab& EnemyTemplate(std::string_view name) {
  auto it = Registry().find(name);
  return it != Registry().end() ? *it->second : PlaceholderEnemyPrefab();
}

std::vector<const Prefab*> FreeModeEnemyTemplates() {
  std::vector<const Prefab*> out;
  const auto& names = EnemyTemplateNames();
  // Wraps round the names: with nine kinds, i from 0 to 8 takes each once, then 9 to 13 repeats
  // EnemyCar to FlyingEnemy.
  for (size_t i = 0; out.size() < kFreeModeTemplates; ++i) out.push_back(&EnemyTemplate(names[i % names.size()]));
  return out;
}

}  // namespace rb
