#pragma once
// The pieces the enemy templates share: cached meshes and paints, the health
// bar, the attack zone and hull, the navigation agent, the car-like health,
// the animation curves, and the keeping of built templates. Included only by
// the enemy prefab files (EnemyPrefabs.cpp, EnemyCars.cpp, EnemyDrone.cpp,
// EnemyRobots.cpp, EnemyTurrets.cpp, EnemyProjectiles.cpp); the rest of the
// game goes through EnemyPrefabs.h.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/PrefabParts.h"

namespace rb {

class AudioSource;
class BoxCollider;
class GameObject;
class EnemyVehicleHealth;
class NavMeshAgent;
class Rigidbody;
class Slider;

namespace enemy_parts {

using prefab_parts::Child;
// The hull the player's shots hit: a solid box.
inline BoxCollider& Solid(GameObject& go, Vec3 size, Vec3 center) { return prefab_parts::SolidBox(go, size, center); }
using prefab_parts::mesh::Box;
using prefab_parts::mesh::Wedge;

// ---- Meshes and paints ---------------------------------------------------

// Meshes and materials are shared by every copy of a template (and with the
// vehicles' parts of the same look): one upload, and the renderer batches them
// together.
MeshPtr Cylinder(float radius, float height, int segments = 10);
MeshPtr Cone(float radius, float height);
MeshPtr Sphere(float radius);

// A cache key of a kind of thing and three numbers.
std::string Key(const char* kind, Vec3 v);

MaterialPtr Paint(Vec4 color);
MaterialPtr Glow(Vec4 color);
// What a destroyed enemy or car turns into.
MaterialPtr Burnt();

inline constexpr Vec4 kSteel{0.32f, 0.34f, 0.38f, 1.0f};
inline constexpr Vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
inline constexpr Vec4 kTyre{0.07f, 0.07f, 0.07f, 1.0f};
inline constexpr Vec4 kGlass{0.15f, 0.22f, 0.3f, 1.0f};
inline constexpr Vec4 kRedGlow{1.0f, 0.15f, 0.1f, 1.0f};

// A child of `parent` drawing `mesh` in `material`.
template <class R = MeshRenderer>
R& Shape(GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material, Vec3 position = Vec3(0.0f),
         Vec3 euler = Vec3(0.0f)) {
  GameObject& go = Child(parent, name, position, euler);
  return go.AddComponent<R>(std::move(mesh), std::move(material));
}

// ---- Sound ---------------------------------------------------------------

// The clip of the shared sound bank, or none in a build without it.
AudioClipPtr Sound(const char* name);
// A 3D audio source that plays only when told.
AudioSource& Speaker(GameObject& go);
// The enemy's engine, on the part that is shattered at its death, so it
// falls silent with it; heard from afar, and a hint of where the enemy is.
// `pitch` tells the kinds apart (lower for heavier cars).
void EnemyEngine(GameObject& shattered, float pitch, const char* clip = "EngineLoop");

// ---- Health, zones and movement ------------------------------------------

// The bar floats above the enemy and turns to the camera; child 0 is the bar,
// child 1 the aiming reticle shown when the player taps this enemy.
struct HealthBar {
  GameObject* canvas;
  Slider* slider;
};
HealthBar MakeHealthBar(GameObject& root, float height, float width = 2.4f);

// The attack zone: a trigger on the enemy layer.
BoxCollider& Zone(GameObject& go, Vec3 size, Vec3 center = Vec3(0.0f));

// Enemies that only move by navigation carry no rigid body: their colliders
// follow the transform as moved static colliders, so the attack zones of a
// crowd of enemies never pair with each other (only bodies report contacts).
// Those that physics must take over later (the knocked-out robot) or that push
// through traffic get a kinematic body.
Rigidbody& KinematicBody(GameObject& go, float mass);

NavMeshAgent& Agent(GameObject& go, float speed, float acceleration, float radius, float height,
                    float baseOffset = 0.0f, float stopping = 0.0f);

// The health of a car-like enemy (cars, flying cars, posts, towers, robots).
EnemyVehicleHealth& CarHealth(GameObject& root, float health, const HealthBar& bar, GameObject& blastAt,
                              GameObject& shatter, MeshRenderer& body, BoxCollider* zone, BoxCollider& hull);

// A launch point high above the mesh keeps itself pointed at the player, so
// the missiles it releases dive at the player instead of flying level overhead.
void AimDown(GameObject& launchPoint);

// ---- Clips ---------------------------------------------------------------

// One sine period over `length` seconds, sampled at nine keys.
AnimationCurve Wave(float length, float amplitude, float phase = 0.0f, float offset = 0.0f);
AnimationClipPtr Clip(std::shared_ptr<AnimationClip> clip);

// ---- Keeping templates ---------------------------------------------------

// Prefabs live for the program; their addresses are their identity.
const Prefab& Keep(std::string name, std::function<void(GameObject&)> build);
// The prefab made for `key` the first time it is asked for.
const Prefab& CachedPrefab(const std::string& key, const std::function<const Prefab&()>& make);

// ---- The kinds -----------------------------------------------------------

// Builders of each kind's object tree on `root`, for its resolved tuning.
// EnemyCars.cpp: the enemy car and the flying car share one body.
void BuildEnemyCar(GameObject& root, const EnemyTuning& t, bool flying);
void BuildMuscleCar(GameObject& root, const EnemyTuning& t);
void BuildShootingCar(GameObject& root, const EnemyTuning& t);
// EnemyDrone.cpp.
void BuildFlyingEnemy(GameObject& root, const EnemyTuning& t);
// EnemyRobots.cpp.
void BuildGroundRobot(GameObject& root, const EnemyTuning& t);
void BuildWalkingRobot(GameObject& root, const EnemyTuning& t);
// EnemyTurrets.cpp.
void BuildGunPost(GameObject& root, const EnemyTuning& t);
void BuildGunTower(GameObject& root, const EnemyTuning& t);

}  // namespace enemy_parts
}  // namespace rb
