// The public side of the enemy templates: the kinds with their default tuning,
// the free-mode variants, the template of a kind or variant (built by the
// kind's builder in EnemyCars.cpp, EnemyDrone.cpp, EnemyRobots.cpp or
// EnemyTurrets.cpp) and their registration under their names.

#include "scenes/prefabs/EnemyPrefabs.h"

#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyLabel.h"
#include "platform/ui/Canvas.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/EnemyPrefabParts.h"
#include "scenes/prefabs/EnemyTemplates.h"

namespace rb {

using namespace enemy_parts;

namespace {

// ---- Kinds ---------------------------------------------------------------

struct KindDefaults {
  EnemyKind kind;
  const char* name;
  const char* caption;
  // The fallback for fields a variant leaves at zero, so a zero in this table is final.
  EnemyTuning tuning;
};

// The numbers run health, speed, fire rate, damage, scale, colour: the enemy car has 150 health,
// speed 10, 2 seconds between volleys and 40 damage. Row order is also the order of AllEnemyKinds,
// and the first row is what DefaultsOf falls back on.
const std::vector<KindDefaults>& Defaults() {
  static const std::vector<KindDefaults> table = {
      {EnemyKind::EnemyCar, "EnemyCar", "Armoured car", {150, 10, 2.0f, 40, 1, {0.72f, 0.12f, 0.1f, 1}}},
      {EnemyKind::FlyingCar, "FlyingCar", "Flying car", {140, 12, 1.8f, 40, 1, {0.2f, 0.42f, 0.75f, 1}}},
      {EnemyKind::GunPost, "GunPost", "Gun post", {250, 0, 2.0f, 60, 1, {0.55f, 0.5f, 0.36f, 1}}},
      {EnemyKind::GroundRobot, "GroundRobot", "Robot tank", {200, 6, 2.2f, 45, 1, {0.45f, 0.47f, 0.5f, 1}}},
      {EnemyKind::FlyingEnemy, "FlyingEnemy", "Drone", {120, 11, 1.6f, 30, 1, {0.3f, 0.3f, 0.34f, 1}}},
      {EnemyKind::MuscleCar, "MuscleCar", "Muscle car", {180, 15, 0, 0, 1, {0.95f, 0.55f, 0.08f, 1}}},
      {EnemyKind::WalkingRobot, "WalkingRobot", "Walking robot", {100, 10, 0.8f, 12, 1, {0.28f, 0.36f, 0.26f, 1}}},
      {EnemyKind::GunTower, "GunTower", "Gun tower", {350, 0, 2.0f, 60, 1, {0.5f, 0.5f, 0.48f, 1}}},
      {EnemyKind::ShootingCar, "ShootingCar", "Gun car", {160, 9, 1.0f, 15, 1, {0.18f, 0.5f, 0.22f, 1}}},
  };
  return table;
}

// A kind without a row gets the first one, the enemy car, instead of an error. A new kind
// therefore needs a row here as well as a case in BuildKind. The reference points into the static
// table and stays valid.
const KindDefaults& DefaultsOf(EnemyKind kind) {
  for (const auto& d : Defaults())
    if (d.kind == kind) return d;
  return Defaults().front();
}

// There is no default case, so a kind without one would leave the root without a body.
void BuildKind(GameObject& root, EnemyKind kind, const EnemyTuning& t) {
  switch (kind) {
    case EnemyKind::EnemyCar: return BuildEnemyCar(root, t, false);
    case EnemyKind::FlyingCar: return BuildEnemyCar(root, t, true);
    case EnemyKind::GunPost: return BuildGunPost(root, t);
    case EnemyKind::GroundRobot: return BuildGroundRobot(root, t);
    case EnemyKind::FlyingEnemy: return BuildFlyingEnemy(root, t);
    case EnemyKind::MuscleCar: return BuildMuscleCar(root, t);
    case EnemyKind::WalkingRobot: return BuildWalkingRobot(root, t);
    case EnemyKind::GunTower: return BuildGunTower(root, t);
    case EnemyKind::ShootingCar: return BuildShootingCar(root, t);
  }
}

// The label every enemy wears: its caption, its health bar (shown while the
// enemy is in sight), and the enemies' own layers left out of what hides it.
void Label(GameObject& root, const std::string& caption) {
  // Runs after the kind's builder, because the canvas it looks for is made there by MakeHealthBar.
  // If none is found, HealthBar stays unset.
  auto& label = root.AddComponent<EnemyLabel>();
  label.Caption = caption;
  if (Canvas* bar = root.GetComponentInChildren<Canvas>(true)) label.HealthBar = *bar;
  // Each ~(1 << layer) clears one bit of the default raycast mask, so enemies and their shots do
  // not count as occluders.
  label.OccluderMask = Physics::kDefaultRaycastLayers & ~(1 << layers::kEnemy) & ~(1 << layers::kEnemyShot);
}

// Covers all the tuning fields, so two tunings that build different enemies do not share a
// template. Vec3(t.color) drops alpha, which is why it is appended separately. The fixed six
// decimals keep the last two numbers distinct even with no separator between them.
std::string TuningKey(EnemyKind kind, const EnemyTuning& t) {
  return std::string(EnemyKindName(kind)) + Key(":", Vec3(t.health, t.speed, t.fireRate)) +
         Key(":", Vec3(t.damage, t.scale, 0)) + Key(":", Vec3(t.color)) + std::to_string(t.color.a);
}

}  // namespace

// ---- Public --------------------------------------------------------------

const char* EnemyKindName(EnemyKind kind) { return DefaultsOf(kind).name; }
const char* EnemyKindCaption(EnemyKind kind) { return DefaultsOf(kind).caption; }

const std::vector<EnemyKind>& AllEnemyKinds() {
  // Filled from the defaults table on the first call and kept, so the list cannot drift from the
  // table.
  static const std::vector<EnemyKind> kinds = [] {
    std::vector<EnemyKind> out;
    for (const auto& d : Defaults()) out.push_back(d.kind);
    return out;
  }();
  return kinds;
}

// Zero means "not given", so a variant cannot ask for a zero where its kind has another value. An
// omitted scale arrives as 1, not 0, and so overrides the table; the results agree because the
// rows all have scale 1. Colour is replaced as a whole, decided by alpha alone: a colour with
// alpha 0 is ignored whatever its other components.
EnemyTuning ResolvedTuning(EnemyKind kind, const EnemyTuning& tuning) {
  EnemyTuning t = DefaultsOf(kind).tuning;
  if (tuning.health != 0.0f) t.health = tuning.health;
  if (tuning.speed != 0.0f) t.speed = tuning.speed;
  if (tuning.fireRate != 0.0f) t.fireRate = tuning.fireRate;
  if (tuning.damage != 0.0f) t.damage = tuning.damage;
  if (tuning.scale != 0.0f) t.scale = tuning.scale;
  if (tuning.color.a != 0.0f) t.color = tuning.color;
  return t;
}

const Prefab& EnemyPrefab(const EnemyVariant& variant) {
  // Defaults are filled in before the key is made, so an empty tuning and one that spells out the
  // same defaults reach the same template under one name. The name is in the key too, so equal
  // tunings under different names stay separate.
  EnemyTuning t = ResolvedTuning(variant.kind, variant.tuning);
  return CachedPrefab(variant.name + "|" + TuningKey(variant.kind, t), [&]() -> const Prefab& {
    EnemyKind kind = variant.kind;
    std::string caption = variant.caption.empty() ? EnemyKindCaption(kind) : variant.caption;
    // This lambda is stored in the prefab and runs after the call has returned, so it copies kind,
    // tuning and caption. The outer one can capture by reference because CachedPrefab runs it at
    // once or not at all.
    return Keep(variant.name, [kind, t, caption](GameObject& root) {
      BuildKind(root, kind, t);
      // Scaling the root also scales the offsets of its children: the swarm drone at 0.75 hovers
      // at 8 * 0.75 = 6 units above its root instead of 8.
      if (t.scale != 1.0f) root.transform().SetLocalScale(Vec3(t.scale));
      Label(root, caption);
    });
  });
}

// Uses the kind's name and an empty tuning, just like the plain entries in EnemyVariants, so
// EnemyPrefab(EnemyKind::GunPost) and the "GunPost" entry give the same prefab.
const Prefab& EnemyPrefab(EnemyKind kind) { return EnemyPrefab(EnemyVariant{EnemyKindName(kind), kind, {}}); }

const std::vector<EnemyVariant>& EnemyVariants() {
  using K = EnemyKind;
  // Columns are in EnemyTuning's order: the heavy armoured car has 300 health, speed 7, 2.6
  // seconds between volleys, 70 damage and scale 1.2. Entries with {} take the kind's values and,
  // having no caption, its caption as well.
  static const std::vector<EnemyVariant> variants = {
      {"EnemyCar", K::EnemyCar, {}},
      {"EnemyCarHeavy", K::EnemyCar, {300, 7, 2.6f, 70, 1.2f, {0.35f, 0.08f, 0.08f, 1}}, "Heavy armoured car"},
      {"EnemyCarRapid", K::EnemyCar, {110, 13, 1.0f, 25, 0.95f, {0.9f, 0.3f, 0.2f, 1}}, "Fast armoured car"},
      {"FlyingCar", K::FlyingCar, {}},
      {"FlyingCarRaider", K::FlyingCar, {100, 16, 1.2f, 30, 0.9f, {0.55f, 0.25f, 0.8f, 1}}, "Flying raider"},
      {"GunPost", K::GunPost, {}},
      {"GroundRobot", K::GroundRobot, {}},
      {"GroundRobotBrute", K::GroundRobot, {400, 4.5f, 3.0f, 80, 1.3f, {0.35f, 0.3f, 0.25f, 1}}, "Heavy robot tank"},
      {"FlyingEnemy", K::FlyingEnemy, {}},
      {"FlyingEnemySwarm", K::FlyingEnemy, {70, 15, 1.0f, 18, 0.75f, {0.6f, 0.6f, 0.2f, 1}}, "Swarm drone"},
      {"MuscleCar", K::MuscleCar, {}},
      {"MuscleCarRam", K::MuscleCar, {320, 18, 0, 0, 1.1f, {0.1f, 0.1f, 0.1f, 1}}, "Ram car"},
      {"WalkingRobot", K::WalkingRobot, {}},
      {"WalkingRobotSniper", K::WalkingRobot, {80, 0, 1.6f, 30, 1, {0.4f, 0.3f, 0.45f, 1}}, "Sniper robot"},
      {"GunTower", K::GunTower, {}},
      {"GunTowerFortress", K::GunTower, {600, 0, 1.4f, 50, 1.15f, {0.35f, 0.36f, 0.4f, 1}}, "Fortress tower"},
      {"ShootingCar", K::ShootingCar, {}},
      {"ShootingCarGatling", K::ShootingCar, {220, 8, 0.5f, 10, 1.05f, {0.25f, 0.3f, 0.15f, 1}}, "Gatling car"},
      // The career's later variants, each met first in a mission built round
      // it. They come last: free mode draws from the front of the list.
      {"MuscleCarPack", K::MuscleCar, {110, 17, 0, 0, 0.85f, {0.85f, 0.85f, 0.9f, 1}}, "Light muscle car"},
      {"FlyingCarBomber", K::FlyingCar, {260, 9, 2.6f, 60, 1.25f, {0.3f, 0.3f, 0.55f, 1}}, "Flying bomber"},
      {"GunPostHeavy", K::GunPost, {420, 0, 2.6f, 80, 1.15f, {0.3f, 0.32f, 0.28f, 1}}, "Heavy gun post"},
      {"GroundRobotScout", K::GroundRobot, {120, 9, 2.0f, 15, 0.85f, {0.75f, 0.72f, 0.3f, 1}}, "Robot scout"},
      {"FlyingEnemyHunter", K::FlyingEnemy, {220, 13, 1.2f, 35, 1.05f, {0.6f, 0.15f, 0.12f, 1}}, "Hunter drone"},
      {"ShootingCarArmored", K::ShootingCar, {420, 7, 0.8f, 15, 1.15f, {0.3f, 0.3f, 0.32f, 1}}, "Armoured gun car"},
      {"GunTowerBattery", K::GunTower, {480, 0, 1.2f, 35, 1.1f, {0.45f, 0.2f, 0.18f, 1}}, "Gun battery"},
  };
  return variants;
}

// The vector is new on each call, but its pointers lead to cached templates, so they match from
// call to call and need no freeing.
std::vector<const Prefab*> FreeModeEnemyVariants() {
  std::vector<const Prefab*> out;
  // Walking robots stay out of free mode: their deaths are not counted and the
  // bus's guns do not reach their health, so a robot among the first draws
  // would hold back every reinforcement.
  for (const EnemyVariant& v : EnemyVariants())
    if (v.kind != EnemyKind::WalkingRobot) out.push_back(&EnemyPrefab(v));
  return out;
}

}  // namespace rb
