#pragma once
// "EnemyArena": a walled test ground for the enemies. Flat ground with walls,
// containers and pillars, a navigation mesh over it, one enemy of every kind,
// a traffic car on a loop, a prisoner, and a stand-in for the player's bus
// (tagged "Player") that the "Horizontal" and "Vertical" axes drive and the
// "FireMissile" button makes shoot energy orbs at enemies.
//
// A game manager runs the arena as a mission in whichever mode the preferences
// name, so missiles lower its health and a stand-in that takes too many hits
// loses with "Bus Damaged!". The arena's level cannot be won: playing here never
// pays out or unlocks a level.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace rb {

// Drives the player stand-in on its rigid body: "Vertical" forward and back,
// "Horizontal" turns; holding "FireMissile" fires an orb projectile from the
// nose every fireInterval seconds.
class ArenaPlayerDriver : public Component {
 public:
  float speed = 16.0f;      // units per second at full "Vertical"
  float turnRate = 100.0f;  // degrees per second at full "Horizontal"
  float fireInterval = 0.25f;
  const Prefab* projectile = nullptr;
  Ref<GameObject> muzzle;

  void FixedUpdate() override;
  void Update() override;

 private:
  float cooldown_ = 0.0f;
};

// Names of the arena's objects, for scripts and tests.
namespace arena {
inline constexpr std::string_view kPlayer = "PlayerStandIn";
inline constexpr std::string_view kGameManager = "GameManager";
inline constexpr std::string_view kPatrolPoints = "spawnPoints";
inline constexpr std::string_view kEnemies = "Enemies";
// The arena's ground is a square of this side, centred on the origin.
inline constexpr float kSize = 240.0f;
}  // namespace arena

void BuildEnemyArena(Scene& scene);

}  // namespace rb
