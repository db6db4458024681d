// The enemies that stand still: the gun post (a sandbagged ring round a
// turret) and the gun tower (a bunker under a mast, its turret low on the
// bunker roof).

#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/TowerGun.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/EnemyPrefabParts.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb {
namespace enemy_parts {
namespace {

// A turret that turns only about the vertical and fires whenever ready. The
// tower's muzzle sits at a fixed small offset in the turret's frame, so the
// turret is modelled at 1/20 and scaled up: the muzzle lands at the barrel tip.
constexpr float kTurretScale = 20.0f;

GameObject& Turret(GameObject& parent, Vec3 at, const EnemyTuning& t, Vec3 zoneSize) {
  constexpr float s = 1.0f / kTurretScale;
  GameObject& turret = Child(parent, "Turret", at);
  turret.transform().SetLocalScale(Vec3(kTurretScale));
  GameObject& head = Child(turret, "Head");
  GameObject& housing = Shape(head, "Housing", Box(Vec3(1.6f * s, 0.9f * s, 1.6f * s)), Paint(kSteel),
                              Vec3(0.0f, 0.45f * s, 0.0f))
                            .gameObject();
  GameObject& barrel = Shape(head, "Barrel", Cylinder(0.16f * s, 2.4f * s, 8), Paint(kDark),
                             Vec3(0.0f, 0.8f * s, 1.6f * s), Vec3(90.0f, 0.0f, 0.0f))
                           .gameObject();
  // The turret is solid like the rest of the enemy: a tap or a round on it
  // strikes the enemy's health (the barrel reaches out past the hull). The
  // barrel's box is a little fatter than the barrel, for a finger's tap.
  Solid(housing, Vec3(1.6f * s, 0.9f * s, 1.6f * s), Vec3(0.0f));
  Solid(barrel, Vec3(0.5f * s, 2.4f * s, 0.5f * s), Vec3(0.0f));
  layers::PutOnLayer(head, layers::kEnemy);
  Shape(head, "Sight", Sphere(0.12f * s), Glow(kRedGlow), Vec3(0.45f * s, 0.95f * s, 0.7f * s));
  Zone(turret, zoneSize * s, Vec3(0.0f, 2.0f * s, 0.0f));
  auto& gun = turret.AddComponent<TowerGun>();
  gun.RateOfFire = t.fireRate;
  gun.Projectile = &EnemyMissilePrefab(t.damage);
  static const Prefab muzzle{"VirtualSpawnPoint", nullptr};
  gun.VirtualSpawnPoint = &muzzle;
  return turret;
}

}  // namespace

void BuildGunPost(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  MeshRenderer& body = Shape(root, "Sandbags", Cylinder(1.7f, 1.1f, 12), Paint(t.color), Vec3(0.0f, 0.55f, 0.0f));
  Shape(root, "Floor", Cylinder(1.4f, 0.1f, 12), Paint(kDark), Vec3(0.0f, 1.1f, 0.0f));
  GameObject& pole = Child(root, "Flag", Vec3(-1.3f, 0.0f, -1.3f));
  Shape(pole, "Pole", Cylinder(0.05f, 4.0f, 6), Paint(kSteel), Vec3(0.0f, 2.0f, 0.0f));
  Shape(pole, "Cloth", Box(Vec3(0.05f, 0.6f, 0.9f)), Paint(kRedGlow), Vec3(0.0f, 3.6f, 0.45f));
  GameObject& turret = Turret(root, Vec3(0.0f, 1.15f, 0.0f), t, Vec3(70.0f, 24.0f, 70.0f));
  HealthBar bar = MakeHealthBar(root, 3.4f);
  BoxCollider& hull = Solid(root, Vec3(3.4f, 2.2f, 3.4f), Vec3(0.0f, 1.1f, 0.0f));
  // A post does not drive: the car brain is there with its zone handling off.
  auto& ai = root.AddComponent<EnemyCarAI>();
  ai.TowerGun = true;
  auto& health = CarHealth(root, t.health, bar, root, turret, body, turret.GetComponent<BoxCollider>(), hull);
  health.TowerGun = true;
}

void BuildGunTower(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  MeshRenderer& body = Shape(root, "Bunker", Box(Vec3(4.4f, 1.2f, 4.4f)), Paint(t.color), Vec3(0.0f, 0.6f, 0.0f));
  // The mast makes it a tower from afar; the gun sits low, level with a vehicle.
  GameObject& mast = Child(root, "Mast", Vec3(-1.6f, 1.2f, -1.6f));
  for (float x : {-0.35f, 0.35f})
    for (float z : {-0.35f, 0.35f}) Shape(mast, "Leg", Cylinder(0.07f, 9.0f, 6), Paint(kSteel), Vec3(x, 4.5f, z));
  for (int i = 1; i <= 4; ++i)
    Shape(mast, "Brace", Box(Vec3(0.8f, 0.08f, 0.8f)), Paint(kSteel), Vec3(0.0f, 2.0f * static_cast<float>(i), 0.0f));
  Shape(mast, "Beacon", Sphere(0.3f), Glow(kRedGlow), Vec3(0.0f, 9.2f, 0.0f));
  Shape(mast, "Dish", Cone(0.9f, 0.4f), Paint(kSteel), Vec3(0.0f, 8.0f, 0.5f), Vec3(-70.0f, 0.0f, 0.0f));
  GameObject& turret = Turret(root, Vec3(0.4f, 1.2f, 0.4f), t, Vec3(90.0f, 30.0f, 90.0f));
  HealthBar bar = MakeHealthBar(root, 4.0f, 3.0f);
  BoxCollider& hull = Solid(root, Vec3(4.4f, 2.4f, 4.4f), Vec3(0.0f, 1.2f, 0.0f));
  auto& health = CarHealth(root, t.health, bar, root, turret, body, turret.GetComponent<BoxCollider>(), hull);
  health.TowerGun = true;
}

}  // namespace enemy_parts
}  // namespace rb
