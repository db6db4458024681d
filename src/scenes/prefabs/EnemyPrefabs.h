#pragma once
// The enemy templates: low-poly enemies built from the procedural meshes, each
// with its health bar (a world-space canvas), its attack zone (a trigger volume
// sized for its weapon's reach), its animators and its projectiles; plus the
// projectiles, effects, traffic car and wreck they use.
//
// Every enemy kind has a default template; the variants differ in health,
// speed, fire rate and damage. EnemyTemplate() of EnemyTemplates.h serves the
// defaults under the kind names and every variant under its own name.
// Each carries an EnemyLabel with its caption, the name players see.

#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace rb {

enum class EnemyKind {
  EnemyCar,
  FlyingCar,
  GunPost,
  GroundRobot,
  FlyingEnemy,
  MuscleCar,
  WalkingRobot,
  GunTower,
  ShootingCar
};

// Tuning of one template. Zero fields take the kind's default.
struct EnemyTuning {
  float health = 0.0f;
  float speed = 0.0f;     // top speed on the navigation mesh
  float fireRate = 0.0f;  // seconds between volleys (walking robots: between shots)
  float damage = 0.0f;    // per projectile that reaches the player
  float scale = 1.0f;     // body size
  Vec4 color{0.0f};       // body colour; alpha 0 takes the kind's colour
};

struct EnemyVariant {
  std::string name;
  EnemyKind kind;
  EnemyTuning tuning;
  std::string caption;  // what the HUD calls it; empty: the kind's caption
};

// The kind name of EnemyTemplates.h ("EnemyCar", ..., "ShootingCar").
const char* EnemyKindName(EnemyKind kind);
const std::vector<EnemyKind>& AllEnemyKinds();
// What the HUD calls an enemy of the kind ("Gun tower", "Armoured car").
const char* EnemyKindCaption(EnemyKind kind);
// The kind's default values with the tuning's non-zero fields on top.
EnemyTuning ResolvedTuning(EnemyKind kind, const EnemyTuning& tuning);

// The default template of a kind, and the template of a variant (built once and
// kept for the program, so the same variant always gives the same prefab).
const Prefab& EnemyPrefab(EnemyKind kind);
const Prefab& EnemyPrefab(const EnemyVariant& variant);

// Every variant: every kind, most in two or three strengths, then the
// variants the later career missions bring in.
const std::vector<EnemyVariant>& EnemyVariants();
// The templates free mode draws from, in the order of EnemyVariants(): every
// variant but the walking robots, whose deaths free mode cannot count.
std::vector<const Prefab*> FreeModeEnemyVariants();

// Projectiles and effects.
const Prefab& EnemyMissilePrefab(float damage = 40.0f);
const Prefab& EnergyOrbPrefab(float damage = 10.0f);
const Prefab& OrbProjectilePrefab(float damage = 25.0f);
const Prefab& BlastPrefab();
const Prefab& HitSparksPrefab();
// A traffic car (tag "Vehicle") driven by a TrafficVehicleDriver; the arena or
// city gives the driver its waypoints. Shot to 0 health it becomes the wreck.
const Prefab& TrafficCarPrefab();
const Prefab& TrafficWreckPrefab();
// A captive character that shows a random mood.
const Prefab& PrisonerPrefab();

// The walking robot's animator: idle blend, walk, run, shoot (one "EnemyShoot"
// per shot clip, which lasts shotInterval seconds), stunned and dead.
AnimatorControllerPtr WalkingRobotController(float shotInterval);
// Seconds from entering the shooting clip to its shot event.
inline constexpr float kWalkingRobotShotDelay = 0.1f;

}  // namespace rb
