#pragma once
// Enemies for weapon tests: the health component on an object, with the
// health canvas it expects (child 0 the bar, child 1 the hidden aiming
// reticle), and a wide box-shaped enemy with health to spare.

#include <string>

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace rb::test {

inline EnemyVehicleHealth& GiveHealth(GameObject& go, float health) {
  Scene& s = go.scene();
  GameObject& canvas = s.CreateObject("HealthCanvas", &go.transform());
  s.CreateObject("HealthBar", &canvas.transform());
  s.CreateObject("Reticle", &canvas.transform()).SetActive(false);
  auto& h = go.AddComponent<EnemyVehicleHealth>();
  h.EnemyHealth = health;
  h.HealthCanvas = canvas;
  return h;
}

inline EnemyVehicleHealth& MakeEnemyWall(Scene& scene, const Vec3& at, const Vec3& size, float health = 100000.0f) {
  GameObject& wall = scene.CreateObject("EnemyWall");
  wall.SetTag("Enemy");
  wall.transform().SetPosition(at);
  wall.AddComponent<BoxCollider>().SetSize(size);
  return GiveHealth(wall, health);
}

}  // namespace rb::test
