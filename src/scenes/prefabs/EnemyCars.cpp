// The enemies on wheels (and the flying car, which shares the enemy car's
// body): enemy car, flying car, muscle car and shooting car; plus the traffic
// car and the wreck it leaves.

#include <algorithm>
#include <map>
#include <vector>

#include "enemies/AimAtActivePlayer.h"
#include "enemies/CarShooter.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyContext.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/MuscleCarAI.h"
#include "platform/animation/Animator.h"
#include "platform/kit/LookAt.h"
#include "platform/kit/Spin.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/prefabs/EnemyPrefabParts.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "vehicles/WheelRotator.h"

namespace rb {

namespace enemy_parts {
namespace {

// Returns the mesh stored under `key` and calls `make` only the first time. The key must spell out
// everything that shapes the mesh, or two different meshes would share one entry. The result is
// shared between all users of the key, so changing it in place would change every one of them.
MeshPtr CachedMesh(const std::string& key, const std::function<MeshPtr()>& make) {
  static std::map<std::string, MeshPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = make();
}

// A box raised `lift` above its object's origin: for a body drawn by a renderer
// on an object whose origin is on the road.
MeshPtr RaisedBox(Vec3 size, float lift) {
  // The lift is part of the key because it is baked into the vertices: two boxes of equal size but
  // different lift need separate meshes.
  return CachedMesh(Key("raised", size) + std::to_string(lift), [size, lift] {
    return meshes::Merge({{meshes::Box(size), TRS(Vec3(0.0f, lift, 0.0f), kIdentity, Vec3(1.0f))}});
  });
}

// A body panel with its edges bevelled: the low-poly look, with edges that
// catch the light.
MeshPtr Panel(Vec3 size) { return prefab_parts::mesh::BeveledBox(size, std::min({size.x, size.y, size.z}) * 0.2f); }

// Head and tail lamps at the ends of a body `length` long, `width` apart,
// `y` up: glowing, so a car reads which way it goes from any distance.
void Lamps(GameObject& car, float width, float length, float y) {
  // `width` is measured between lamp centres, so 1.6 puts them at -0.8 and 0.8. Callers pass a
  // length 0.02 more than the body's: for 4.62 the lamp's centre is at 2.31, just outside the
  // body's face at 2.3, so the lamp stands out.
  for (float side : {-1.0f, 1.0f}) {
    Shape(car, "Headlamp", Box(Vec3(0.34f, 0.18f, 0.06f)), Glow(Vec4(1.0f, 0.95f, 0.75f, 1.0f)),
          Vec3(side * width * 0.5f, y, length * 0.5f));
    Shape(car, "Taillamp", Box(Vec3(0.3f, 0.16f, 0.06f)), Glow(Vec4(0.9f, 0.1f, 0.08f, 1.0f)),
          Vec3(side * width * 0.5f, y, -length * 0.5f));
  }
}

// Builds four wheel hubs in the order front left, front right, rear left, rear right. The track is
// given as half its width, and `y` should equal `radius` for the tyres to touch the road at y 0.
// When `spins` is given, each hub also gets a Spin and a reference to it is appended.
void Wheels(GameObject& root, float halfTrack, float y, float front, float rear, float radius, float width,
            std::vector<Ref<Spin>>* spins = nullptr) {
  const Vec3 at[4] = {{-halfTrack, y, front}, {halfTrack, y, front}, {-halfTrack, y, rear}, {halfTrack, y, rear}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    GameObject& hub = Child(root, names[i], at[i]);
    // The quarter turn about Z lays the cylinder's axis along X, the axle. It is applied to the
    // tyre and rim, not the hub, so that the hub can simply turn about its own X.
    Shape(hub, "Tyre", Cylinder(radius, width, 12), Paint(kTyre), Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));
    // The extra 0.04 of width makes the rim stand 0.02 out of the tyre on each side.
    Shape(hub, "Rim", Cylinder(radius * 0.55f, width + 0.04f, 8), Paint(kSteel), Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));
    if (spins) {
      auto& spin = hub.AddComponent<Spin>();
      spin.steps = Vec3(540.0f, 0.0f, 0.0f);
      spins->emplace_back(spin);
    }
  }
}

AnimatorControllerPtr CarGunController() {
  // Built on the first call and then shared by all the guns; each gun has an Animator of its own
  // to run it.
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "CarGun";
    c->AddParameter("FireGun", AnimatorParameterType::Trigger);
    c->AddState("Ready");
    auto recoil = std::make_shared<AnimationClip>("CarGunRecoil", 0.35f, WrapMode::Once);
    // Component 2 is z: the barrel kicks back from 0.8 to 0.45 in 0.05 seconds and eases home over
    // the remaining 0.3. The outer keys must equal the z at which BuildEnemyCar places "Barrel",
    // or the barrel would jump when the clip starts and rest in the wrong place.
    recoil->SetCurve("Barrel", AnimatedProperty::LocalPosition, 2,
                     AnimationCurve({{0.0f, 0.8f}, {0.05f, 0.45f}, {0.35f, 0.8f}}));
    c->AddState("Fire", Clip(recoil));
    c->AddTransition("Ready", "Fire", {{AnimatorCondition::Mode::If, "FireGun"}});
    // This transition has no condition, so the exit time is what holds it back: 1.0 is the end of
    // the clip, which lets the recoil play out in full before the gun is ready again.
    auto& back = c->AddTransition("Fire", "Ready");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
  }();
  return controller;
}

// While driving the two front lamps sweep the road; when the car halts the
// animator stops and the lamps lock onto the player.
AnimatorControllerPtr FrontSweepController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "FrontSweep";
    auto sweep = std::make_shared<AnimationClip>("FrontSweep", 2.4f, WrapMode::Loop);
    // Component 1 is the yaw. The names must match the lamps under "Front", and the wave is given
    // the clip's own length of 2.4 seconds so that the loop joins up.
    sweep->SetCurve("LampL", AnimatedProperty::LocalEulerAngles, 1, Wave(2.4f, 18.0f));
    sweep->SetCurve("LampR", AnimatedProperty::LocalEulerAngles, 1, Wave(2.4f, 18.0f, 0.5f));
    c->AddState("Sweep", Clip(sweep));
    return c;
  }();
  return controller;
}

}  // namespace

// Builds either version on the same root. On the ground the root is the car itself; in the air the
// visible parts move to a "Hull" child 5 units up while the root, with its agent, stays on the
// ground.
void BuildEnemyCar(GameObject& root, const EnemyTuning& t, bool flying) {
  // The trigger zone and solid box belong to the root, so they must add this height themselves.
  // The zone also grows by twice the height, which keeps its bottom at -4 in both cases: 4 - 8 on
  // the ground, 9 - 13 in the air.
  const float hover = flying ? 5.0f : 0.0f;
  root.SetTag("Enemy");
  Speaker(root);
  Agent(root, t.speed, 12.0f, 1.4f, 2.0f);
  // A flying car's agent walks the mesh under it; the car itself hovers above.
  GameObject& car = flying ? Child(root, "Hull", Vec3(0.0f, hover, 0.0f)) : root;

  MeshRenderer& body = Shape(car, "Body", Panel(Vec3(2.2f, 0.8f, 4.6f)), Paint(t.color), Vec3(0.0f, 0.85f, 0.0f));
  Shape(car, "Bumper", Box(Vec3(2.3f, 0.35f, 0.3f)), Paint(kDark), Vec3(0.0f, 0.6f, 2.35f));
  Lamps(car, 1.6f, 4.62f, 0.95f);
  GameObject& cabin = Child(car, "Cabin", Vec3(0.0f, 1.55f, -0.3f));
  Shape(cabin, "Roof", Panel(Vec3(1.9f, 0.65f, 2.2f)), Paint(t.color));
  Shape(cabin, "Windows", Box(Vec3(1.95f, 0.4f, 1.8f)), Paint(kGlass), Vec3(0.0f, 0.05f, 0.1f));
  // Roof gun: the barrel recoils on "FireGun"; the missile leaves its muzzle.
  GameObject& gun = Child(cabin, "Gun", Vec3(0.0f, 0.55f, 0.4f));
  Shape(gun, "Mount", Cylinder(0.38f, 0.3f), Paint(kSteel));
  // The z of 0.8 is the rest position written into the recoil clip; change both together.
  GameObject& barrel = Child(gun, "Barrel", Vec3(0.0f, 0.12f, 0.8f));
  Shape(barrel, "Tube", Cylinder(0.14f, 1.6f, 8), Paint(kDark), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
  // The tube ends at 0.8, so missiles start 0.15 in front of it. As a child of the barrel the
  // muzzle moves with the recoil.
  GameObject& muzzle = Child(barrel, "MissileLocation", Vec3(0.0f, 0.0f, 0.95f));
  if (flying) AimDown(muzzle);
  auto& gunAnimator = gun.AddComponent<Animator>();
  gunAnimator.controller = CarGunController();

  GameObject& front = Child(car, "Front", Vec3(0.0f, 1.0f, 2.2f));
  for (float side : {-0.75f, 0.75f}) {
    // These names are what the sweep clip looks up under "Front", where its Animator sits.
    GameObject& lamp = Child(front, side < 0 ? "LampL" : "LampR", Vec3(side, 0.0f, 0.0f));
    Shape(lamp, "Housing", Cylinder(0.18f, 0.4f, 8), Paint(kDark), Vec3(0.0f, 0.0f, 0.1f), Vec3(90, 0, 0));
    Shape(lamp, "Lens", Sphere(0.15f), Glow(Vec4(1.0f, 0.95f, 0.7f, 1.0f)), Vec3(0.0f, 0.0f, 0.3f));
    auto& look = lamp.AddComponent<LookAt>();
    look.turnSpeed = 180.0f;
    // Off at first, because the sweep animation writes the same rotation and the two would fight
    // over it.
    look.SetEnabled(false);
    lamp.AddComponent<AimAtActivePlayer>();
  }
  auto& frontAnimator = front.AddComponent<Animator>();
  frontAnimator.controller = FrontSweepController();

  if (flying) {
    // Hover pods where the wheels would be, and a glow under each.
    for (float x : {-1.25f, 1.25f})
      for (float z : {-1.5f, 1.5f}) {
        GameObject& pod = Child(car, "Pod", Vec3(x, 0.5f, z));
        Shape(pod, "Shell", Cylinder(0.5f, 0.35f), Paint(kSteel));
        Shape(pod, "Jet", Cylinder(0.35f, 0.05f), Glow(Vec4(0.3f, 0.7f, 1.0f, 1.0f)), Vec3(0.0f, -0.2f, 0.0f));
      }
    Shape(car, "Fin", Wedge(Vec3(0.15f, 0.8f, 1.2f)), Paint(t.color), Vec3(0.0f, 1.6f, -2.0f));
  } else {
    // Height and radius are both 0.45, so the tyres stand on the road.
    Wheels(car, 1.1f, 0.45f, 1.5f, -1.5f, 0.45f, 0.35f);
  }
  GameObject& blastAt = Child(car, "BlastLocation", Vec3(0.0f, 1.0f, 0.0f));
  HealthBar bar = MakeHealthBar(car, 3.2f);

  // Missiles reach about 100 units; the car halts and fires from 25 units on.
  BoxCollider& zone = Zone(root, Vec3(50.0f, 16.0f + hover * 2.0f, 50.0f), Vec3(0.0f, 4.0f + hover, 0.0f));
  // Kept apart from the zone above, which is far larger: the zone marks the firing range, this box
  // is the car's body.
  BoxCollider& hull = Solid(root, Vec3(2.3f, 1.9f, 4.7f), Vec3(0.0f, 1.05f + hover, 0.0f));

  auto& ai = root.AddComponent<EnemyCarAI>();
  ai.EnemyMissileLocation = muzzle;
  // Only the prefab's address is handed over, so the prefab has to outlive the car.
  ai.EnemyMissile = &EnemyMissilePrefab(t.damage);
  ai.EnemyMissileFireRate = t.fireRate;
  ai.GunAnimator = gunAnimator;
  ai.FrontWheelAnimator = frontAnimator;
  ai.FlyingCar = flying;
  EnemyEngine(cabin, flying ? 1.35f : 1.05f);
  CarHealth(root, t.health, bar, blastAt, cabin, body, &zone, hull);
}

// A pure chaser: no gun and no trigger zone, just an agent steered by MuscleCarAI.
void BuildMuscleCar(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  // It runs the player down and then sits on the bumper rather than driving
  // into the player's body.
  auto& agent = Agent(root, t.speed, 14.0f, 1.3f, 1.6f, 0.0f, 5.5f);
  MeshRenderer& body = Shape(root, "Body", Panel(Vec3(2.1f, 0.7f, 4.9f)), Paint(t.color), Vec3(0.0f, 0.75f, 0.0f));
  Lamps(root, 1.5f, 4.92f, 0.8f);
  GameObject& cabin = Child(root, "Cabin", Vec3(0.0f, 1.35f, -0.6f));
  Shape(cabin, "Roof", Panel(Vec3(1.7f, 0.55f, 1.8f)), Paint(t.color));
  Shape(cabin, "Windows", Box(Vec3(1.75f, 0.35f, 1.5f)), Paint(kGlass), Vec3(0.0f, 0.03f, 0.05f));
  // Placed from the cabin, not the root: 1.35 - 0.35 = 1.0 up and -0.6 + 1.8 = 1.2 forward, which
  // sets it into the bonnet, whose top is at 1.1.
  Shape(cabin, "Scoop", Box(Vec3(0.6f, 0.25f, 0.9f)), Paint(kDark), Vec3(0.0f, -0.35f, 1.8f));
  Shape(cabin, "Spoiler", Box(Vec3(2.0f, 0.08f, 0.45f)), Paint(kDark), Vec3(0.0f, 0.0f, -1.9f));
  // Barely larger than the body, it shows 0.02 above the top (1.12 against 1.10) and 0.01 at each
  // end. Resizing the body means resizing the stripe, or it sinks out of sight.
  Shape(root, "Stripe", Box(Vec3(0.5f, 0.72f, 4.92f)), Paint(Vec4(0.95f, 0.95f, 0.95f, 1.0f)), Vec3(0, 0.76f, 0));
  Wheels(root, 1.08f, 0.5f, 1.55f, -1.6f, 0.5f, 0.45f);
  GameObject& blastAt = Child(root, "BlastLocation", Vec3(0.0f, 1.0f, 0.0f));
  HealthBar bar = MakeHealthBar(root, 2.9f);
  BoxCollider& hull = Solid(root, Vec3(2.2f, 1.7f, 5.0f), Vec3(0.0f, 0.95f, 0.0f));
  auto& ai = root.AddComponent<MuscleCarAI>();
  ai.WayFinder = agent;
  EnemyEngine(cabin, 0.8f);
  // The null stands for the trigger zone this car does not have; the other two enemy builders pass
  // theirs.
  CarHealth(root, t.health, bar, blastAt, cabin, body, nullptr, hull);
}

// Combines two behaviours on one root: MuscleCarAI drives the agent after the player, while
// CarShooter works the twin gun on the bed.
void BuildShootingCar(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  // It keeps some distance and lets the gun work.
  auto& agent = Agent(root, t.speed, 10.0f, 1.4f, 2.0f, 0.0f, 14.0f);
  MeshRenderer& body = Shape(root, "Body", Panel(Vec3(2.3f, 1.0f, 4.4f)), Paint(t.color), Vec3(0.0f, 0.95f, 0.0f));
  Lamps(root, 1.7f, 4.42f, 1.05f);
  Shape(root, "Bed", Box(Vec3(2.1f, 0.2f, 2.2f)), Paint(kDark), Vec3(0.0f, 1.5f, -0.9f));
  GameObject& cabin = Child(root, "Cabin", Vec3(0.0f, 1.75f, 1.0f));
  Shape(cabin, "Roof", Panel(Vec3(2.0f, 0.7f, 1.6f)), Paint(t.color));
  Shape(cabin, "Windows", Box(Vec3(2.05f, 0.4f, 1.3f)), Paint(kGlass), Vec3(0.0f, 0.05f, 0.05f));
  GameObject& gun = Child(root, "Gun", Vec3(0.0f, 1.85f, -0.9f));
  Shape(gun, "Ring", Cylinder(0.6f, 0.25f), Paint(kSteel));
  Shape(gun, "Shield", Box(Vec3(1.3f, 0.6f, 0.12f)), Paint(kSteel), Vec3(0.0f, 0.4f, 0.5f));
  // Filled in the loop and kept until the shooter exists further down: index 0 becomes
  // SpawnPointA, index 1 SpawnPointB.
  Ref<GameObject> muzzles[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -0.25f : 0.25f;
    GameObject& barrel = Child(gun, i == 0 ? "BarrelA" : "BarrelB", Vec3(side, 0.35f, 0.9f));
    Shape(barrel, "Tube", Cylinder(0.08f, 1.4f, 6), Paint(kDark), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
    // The tube ends at 0.7, so shots appear 0.1 beyond it and clear of the barrel.
    muzzles[i] = Child(barrel, i == 0 ? "SpawnPointA" : "SpawnPointB", Vec3(0.0f, 0.0f, 0.8f));
  }
  // Must come before the WheelRotator loop below, which finds the hubs by name and needs all four
  // to be there.
  Wheels(root, 1.15f, 0.5f, 1.4f, -1.4f, 0.5f, 0.4f);
  GameObject& blastAt = Child(root, "BlastLocation", Vec3(0.0f, 1.0f, 0.0f));
  HealthBar bar = MakeHealthBar(root, 3.3f);
  // The size is the full width, so the zone reaches 30 units to each side of the car, well past
  // the distance it keeps.
  BoxCollider& zone = Zone(root, Vec3(60.0f, 16.0f, 60.0f), Vec3(0.0f, 4.0f, 0.0f));
  BoxCollider& hull = Solid(root, Vec3(2.4f, 2.2f, 4.5f), Vec3(0.0f, 1.1f, 0.0f));
  auto& chase = root.AddComponent<MuscleCarAI>();
  chase.WayFinder = agent;
  auto& shooter = root.AddComponent<CarShooter>();
  shooter.Gun = gun;
  shooter.Bullet = &EnergyOrbPrefab(t.damage);
  shooter.SpawnPointA = muzzles[0];
  shooter.SpawnPointB = muzzles[1];
  shooter.BulletSpeed = 55.0f;
  shooter.FireRate = true;  // armed: the first pair leaves after RateOfFire in range
  shooter.RateOfFire = t.fireRate;
  shooter.FireSound = Sound("MachineGun");
  // Its wheels roll while its gun has nobody in range.
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
    root.transform().Find(wheel)->gameObject().AddComponent<WheelRotator>().Car = shooter;
  EnemyEngine(gun, 0.92f);
  // The gun is passed here, and to EnemyEngine, in the place where the other cars pass their
  // cabin.
  CarHealth(root, t.health, bar, blastAt, gun, body, &zone, hull);
}

}  // namespace enemy_parts

// ---- Traffic -------------------------------------------------------------

using namespace enemy_parts;

// One static prefab for the whole program, so its address stays valid for whoever keeps it. The
// function inside is the recipe that fills an empty root with the car's parts.
const Prefab& TrafficCarPrefab() {
  static const Prefab prefab{"TrafficCar", [](GameObject& root) {
                               root.SetTag(std::string(enemy::kVehicleTag));
                               KinematicBody(root, 1100.0f);
                               // The root draws the body itself, and its origin is on the road, so
                               // the mesh carries the lift: 0.9 high around 0.8, it spans 0.35 to
                               // 1.25.
                               root.AddComponent<MeshRenderer>(RaisedBox(Vec3(2.0f, 0.9f, 4.3f), 0.8f),
                                                               Paint(Vec4(0.85f, 0.82f, 0.3f, 1.0f)));
                               GameObject& cabin = Child(root, "Cabin", Vec3(0.0f, 1.6f, -0.2f));
                               Shape(cabin, "Roof", Panel(Vec3(1.8f, 0.7f, 2.2f)), Paint(Vec4(0.85f, 0.82f, 0.3f, 1)));
                               Lamps(root, 1.4f, 4.32f, 0.95f);
                               Shape(cabin, "Windows", Box(Vec3(1.85f, 0.45f, 1.9f)), Paint(kGlass));
                               Wheels(root, 1.0f, 0.42f, 1.4f, -1.4f, 0.42f, 0.3f);
                               Solid(root, Vec3(2.0f, 1.8f, 4.3f), Vec3(0.0f, 1.05f, 0.0f));
                               auto& obstacle = root.AddComponent<NavMeshObstacle>();
                               // 0.1 wider than the solid box on each side and at each end, so
                               // agents plan their way round the car with a little room to spare.
                               obstacle.size = Vec3(2.2f, 1.8f, 4.5f);
                               obstacle.center = Vec3(0.0f, 1.05f, 0.0f);
                               root.AddComponent<TrafficVehicleDriver>();
                               auto& health = root.AddComponent<EnemyVehicleHealth>();
                               health.EnemyHealth = 60.0f;
                               health.DestroyedCar = &TrafficWreckPrefab();
                             }};
  return prefab;
}

// What a destroyed traffic car leaves behind. It has no driver, health or wheels, but keeps a
// solid box and a navigation obstacle, so it still blocks the road.
const Prefab& TrafficWreckPrefab() {
  static const Prefab prefab{"TrafficWreck", [](GameObject& root) {
                               // Without wheels the body sits lower than the live car's, from 0.1
                               // to 0.8 above the road.
                               root.AddComponent<MeshRenderer>(RaisedBox(Vec3(2.0f, 0.7f, 4.3f), 0.45f), Burnt());
                               Shape(root, "Cabin", Box(Vec3(1.7f, 0.5f, 2.0f)), Burnt(), Vec3(0.0f, 1.05f, -0.3f),
                                     Vec3(0.0f, 0.0f, 8.0f));
                               Solid(root, Vec3(2.0f, 1.4f, 4.3f), Vec3(0.0f, 0.7f, 0.0f));
                               auto& obstacle = root.AddComponent<NavMeshObstacle>();
                               obstacle.size = Vec3(2.2f, 1.4f, 4.5f);
                               obstacle.center = Vec3(0.0f, 0.7f, 0.0f);
                               // Turned by -90 degrees about X so that the emitter's forward axis
                               // points straight up.
                               GameObject& smoke = Child(root, "Smoke", Vec3(0.0f, 1.3f, 0.0f), Vec3(-90, 0, 0));
                               auto& ps = smoke.AddComponent<ParticleSystem>();
                               // Six particles a second living 3 seconds make about 18 at a time,
                               // well under the cap of 40. Raising the rate or lifetime beyond
                               // that cap would thin the smoke out.
                               ps.emissionRate = 6.0f;
                               ps.startLifetime = 3.0f;
                               ps.startSpeed = 1.5f;
                               ps.startSize = 0.8f;
                               ps.endSize = 2.5f;
                               ps.startColor = Vec4(0.2f, 0.2f, 0.2f, 0.7f);
                               // Alpha falls from 0.7 to 0 while the puff grows, so the smoke
                               // fades away instead of vanishing at the end of its life.
                               ps.endColor = Vec4(0.3f, 0.3f, 0.3f, 0.0f);
                               ps.coneAngle = 15.0f;
                               ps.emissive = false;
                               ps.maxParticles = 40;
                             }};
  return prefab;
}

}  // namespace rb
