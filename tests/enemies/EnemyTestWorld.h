#pragma once
// A live mission for the enemy tests: the mission fixture's game manager and
// screens, a solid floor with a navigation mesh, and the bus (tagged "Player")
// given a body and a box collider so attack zones and projectiles can touch it.
// Tests place enemies from the real templates and step the engine.

#include <functional>
#include <string>
#include <vector>

#include "missions/MissionScene.h"
#include "platform/core/Engine.h"

namespace rb::test {

// A template that only counts its copies: tests swap it in for a projectile or
// an effect to see exactly when and where each one was spawned.
struct SpawnLog {
  struct Spawn {
    float time;
    Vec3 position;
    Quat rotation;
  };
  std::vector<Spawn> spawns;
  Prefab prefab;

  explicit SpawnLog(std::string name = "Counted");
  int count() const { return static_cast<int>(spawns.size()); }
  // Spawns grouped by the game time they left at (one group per volley).
  std::vector<std::vector<Spawn>> Volleys() const;
};

struct EnemyWorldOptions {
  int mode = 1;  // "SelectedMode": 1 progression, else free mode
  std::vector<Vec3> patrolPoints;
  std::function<void(Scene&)> more;  // extra objects, built before the mesh
};

class EnemyWorld {
 public:
  explicit EnemyWorld(EnemyWorldOptions options = {});
  ~EnemyWorld();

  GameManager& gm() const { return *GameManager::instance; }
  GameObject& player() const { return *gm().BusPlayer; }
  // Teleports the player (its body goes along).
  void MovePlayer(const Vec3& position);
  GameObject& Spawn(const Prefab& prefab, const Vec3& at, float heading = 0.0f);
  void Step(float seconds) { engine.Step(seconds); }
  // Steps until done() or seconds have passed; true when done() held.
  bool StepUntil(const std::function<bool()>& done, float seconds);
  Scene& scene() const { return *engine.activeScene(); }

  FreshStores stores;
  Engine engine;
};

// Horizontal distance between two points.
float FlatDistance(const Vec3& a, const Vec3& b);

}  // namespace rb::test
