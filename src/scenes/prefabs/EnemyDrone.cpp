// The flying enemy: a four-rotor drone that hovers above the agent walking the
// mesh under it and looses missiles from two pods. (The flying car is the
// enemy car's body on hover pods: EnemyCars.cpp.)

#include <string>

#include "enemies/FlyingEnemyAI.h"
#include "platform/kit/Spin.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/prefabs/EnemyPrefabParts.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb {
namespace enemy_parts {

void BuildFlyingEnemy(GameObject& root, const EnemyTuning& t) {
  constexpr float kHover = 8.0f;
  root.SetTag("Enemy");
  Speaker(root);
  // The agent walks the mesh below; the drone flies kHover above it, and
  // holds off a little from the player rather than hanging right over (or
  // under) the bus.
  Agent(root, t.speed, 14.0f, 1.6f, 1.5f, 0.0f, 12.0f);
  GameObject& drone = Child(root, "Drone", Vec3(0.0f, kHover, 0.0f));
  MeshRenderer& core = Shape(drone, "Core", Sphere(0.8f), Paint(t.color));
  Shape(drone, "Eye", Sphere(0.3f), Glow(kRedGlow), Vec3(0.0f, 0.0f, 0.65f));
  GameObject& frame = Child(drone, "Frame");
  for (int i = 0; i < 4; ++i) {
    float yaw = 45.0f + 90.0f * static_cast<float>(i);
    GameObject& arm = Child(frame, "Arm" + std::to_string(i), Vec3(0.0f), Vec3(0.0f, yaw, 0.0f));
    Shape(arm, "Strut", Box(Vec3(0.18f, 0.14f, 1.7f)), Paint(kSteel), Vec3(0.0f, 0.0f, 1.0f));
    GameObject& rotor = Child(arm, "Rotor", Vec3(0.0f, 0.22f, 1.85f));
    Shape(rotor, "Blade", Box(Vec3(1.3f, 0.03f, 0.14f)), Paint(kDark));
    rotor.AddComponent<Spin>().steps = Vec3(0.0f, 1440.0f, 0.0f);
  }
  Ref<GameObject> points[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    GameObject& pod = Child(frame, i == 0 ? "PodL" : "PodR", Vec3(side * 0.75f, -0.55f, 0.2f));
    Shape(pod, "Tube", Cylinder(0.16f, 0.9f, 8), Paint(kDark), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
    GameObject& point = Child(pod, i == 0 ? "MissileLocation" : "MissileLocationB", Vec3(0.0f, 0.0f, 0.6f));
    AimDown(point);
    points[i] = point;
  }
  GameObject& blastAt = Child(drone, "BlastLocation");
  HealthBar bar = MakeHealthBar(drone, 1.6f);
  // The zone reaches from the ground to well above the drone, and as far out
  // as a gun tower's: a drone is a missile platform, and a bus hanging in the
  // air at a comfortable range to pick it off is still in reach of it.
  BoxCollider& zone = Zone(root, Vec3(90.0f, 44.0f, 90.0f), Vec3(0.0f, kHover, 0.0f));
  BoxCollider& hull = Solid(root, Vec3(2.6f, 1.2f, 2.6f), Vec3(0.0f, kHover, 0.0f));
  auto& ai = root.AddComponent<FlyingEnemyAI>();
  ai.EnemyMissileLocation = points[0];
  ai.EnemyMissileLocationB = points[1];
  ai.EnemyMissile = &EnemyMissilePrefab(t.damage);
  ai.EnemyMissileFireRate = t.fireRate;
  EnemyEngine(frame, 1.6f, "RotorLoop");
  CarHealth(root, t.health, bar, blastAt, frame, core, &zone, hull);
}

}  // namespace enemy_parts
}  // namespace rb
