// How projectiles fly and how launchers aim: homing, throws that carry the
// vehicle's speed, aiming through the pointer, blasts that push, spinning
// barrels.
#include <tuple>

#include "WeaponTestWorld.h"
#include "platform/render/Camera.h"
#include "weapons/CameraEffects.h"
#include "weapons/CameraShaker.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/MoverBullet.h"
#include "weapons/MoverMissile.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"

namespace rb::test {
namespace {

// The target starts at (30, 0, 40), 50 units off and about 37 degrees to the side of a missile
// that leaves facing +Z. At 30 units/s it covers about 24 units in 0.8 s, so the checks catch it
// still under way. With Noise at zero, no random sway blurs the heading.
TEST(HomingTest, MissileTurnsOntoItsTargetAndLetsGoOnceItIsBehind) {
  Prefab missile{"Missile", [](GameObject& r) {
                   auto& body = r.AddComponent<Rigidbody>();
                   body.SetUseGravity(false);
                   r.AddComponent<SphereCollider>().SetRadius(0.2f);
                   auto& m = r.AddComponent<MoverMissile>();
                   m.Speed = m.SpeedMax = 1500.0f;  // 30 units/s
                   m.Noise = Vec3(0.0f);
                   m.Damping = 3.0f;
                 }};
  GameObject* target = nullptr;
  WeaponWorld world([&](Scene& s) { target = &Object(s, "EnemyCar", Vec3(30.0f, 0.0f, 40.0f)); });
  world.Frames(1);
  GameObject& copy = Instantiate(missile, Vec3(0.0f), kIdentity);
  auto& m = *copy.GetComponent<MoverMissile>();
  // The target is set on the spawned copy, not in the prefab, since the car exists only once the
  // world is built.
  m.Target = *target;
  world.Seconds(0.8f);
  Vec3 to = Normalized(target->transform().position() - copy.transform().position());
  // The dot product starts at 40 / 50 = 0.8, so a missile that flew straight on would fail; 0.97
  // allows about 14 degrees of error.
  EXPECT_GT(Dot(to, copy.transform().forward()), 0.97f) << "turned onto the target";
  EXPECT_GT(copy.transform().position().x, 1.0f) << "and flies its way";
  EXPECT_EQ(m.Target.get(), target);

  // The target jumps behind the missile: out of its cone, dropped.
  target->transform().SetPosition(copy.transform().position() - copy.transform().forward() * 20.0f);
  // The target now lies exactly opposite the missile's nose, and a single frame must be enough to
  // drop it.
  world.Frames(1);
  EXPECT_FALSE(m.Target);
}

TEST(ThrowTest, ThrownProjectileStartsWithTheVehiclesSpeedAndFacesItsPath) {
  // Declared before the world, so it outlives the launcher that keeps a pointer to it.
  Prefab grenade{"Grenade", [](GameObject& r) {
                   auto& body = r.AddComponent<Rigidbody>();
                   body.SetUseGravity(false);
                   r.AddComponent<SphereCollider>().SetRadius(0.2f);
                   auto& mover = r.AddComponent<MoverBullet>();
                   mover.Lifetime = 5;
                   mover.RigidbodyProjectile = true;  // flies on the throw
                   r.AddComponent<Damage>();          // the carrier keeps it clear of the truck
                   r.AddComponent<ObjectPool>();
                 }};
  WeaponController* controller = nullptr;
  Rigidbody* truck = nullptr;
  WeaponWorld world([&](Scene& s) {
    GameObject& root = Object(s, "Truck", Vec3(0.0f, 50.0f, 0.0f));
    truck = &root.AddComponent<Rigidbody>();
    truck->SetUseGravity(false);
    root.AddComponent<BoxCollider>().SetSize(Vec3(3.0f));
    controller = &root.AddComponent<WeaponController>();
    // The gun sits at the centre of the truck's own 3-unit box, so the grenade starts inside it. A
    // collision between the two would spoil the velocities checked below.
    auto& gun = Object(s, "Cannon", Vec3(0.0f, 50.0f, 0.0f), &root.transform()).AddComponent<WeaponLauncher>();
    gun.Missile = &grenade;
    gun.RigidbodyProjectile = true;
    gun.ForceShoot = 100.0f;  // newtons for one step on 1 kg: +2 units/s
    gun.Spread = 0.0f;
  });
  world.Frames(10);
  // The truck moves along X while the gun throws along Z, so each part of the grenade's velocity
  // can be read on its own axis.
  truck->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
  world.Frames(1);
  controller->LaunchWeapon(0);
  // The grenade is the only thing launched in this world, hence index 0 in the pool's list.
  GameObject& copy = *WeaponSystem::Pool->usedObject.at(0);
  auto& body = *copy.GetComponent<Rigidbody>();
  world.Frames(4);
  Vec3 v = body.velocity();
  EXPECT_NEAR(v.x, 10.0f, 0.05f) << "carries the truck's speed";
  EXPECT_NEAR(v.z, 100.0f * kFixedStep, 0.05f) << "plus the throw";
  // The expected path is (10, 0, 2), whereas the grenade leaves facing +Z. Unturned, its dot
  // product would be only about 0.2.
  EXPECT_GT(Dot(copy.transform().forward(), Normalized(v)), 0.999f) << "nose along its path";
}

// The enemy stands 12 units to the left and 5 up, so a ray straight ahead from the gun would miss
// it. Only a ray through the pointer can find it.
TEST(AimTest, OnScreenAimingFollowsThePointerThroughTheCamera) {
  WeaponController* controller = nullptr;
  WeaponLauncher* gun = nullptr;
  Camera* camera = nullptr;
  GameObject* left = nullptr;
  Prefab round{"Round", [](GameObject&) {}};
  WeaponWorld world([&](Scene& s) {
    GameObject& cam = Object(s, "Main Camera", Vec3(0.0f, 5.0f, -10.0f));
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    GameObject& bus = Object(s, "Bus", Vec3(0.0f));
    controller = &bus.AddComponent<WeaponController>();
    gun = &Object(s, "Gun", Vec3(0.0f), &bus.transform()).AddComponent<WeaponLauncher>();
    gun->Missile = &round;
    gun->OnScreenAiming = true;
    left = &Wall(s, "EnemyLeft", Vec3(-12.0f, 5.0f, 30.0f), Vec3(4.0f), "Enemy");
  });
  Input& input = world.engine.input();
  // Projecting the enemy's centre gives a pixel whose ray is sure to meet its box. The box is 4
  // deep around z = 30, so the ray enters at z = 28.
  Vec3 p = camera->WorldToScreenPoint(left->transform().position());
  input.PointerMove(-1, Vec2(p.x, p.y));
  world.Frames(3);
  EXPECT_EQ(gun->AimObject.get(), left);
  EXPECT_NEAR(gun->AimPoint.z, 28.0f, 0.05f) << "on the enemy's near face";

  // Pointer over the empty sky: the aim runs out to the full range.
  input.PointerMove(-1, Vec2(640.0f, 10.0f));
  world.Frames(3);
  EXPECT_FALSE(gun->AimObject);
  // Rebuilds the ray from the same pixel; with nothing hit, the aim point should lie MaxAimRange
  // along it from the camera.
  Ray ray = camera->ScreenPointToRay(Vec2(640.0f, 10.0f));
  EXPECT_LT(Distance(gun->AimPoint, ray.GetPoint(static_cast<float>(gun->MaxAimRange))), 0.5f);
}

// A slow, fat round is left hanging on the line between gun and enemy, where an aim ray that did
// not skip projectiles would stop at it.
TEST(AimTest, AimRayLooksPastProjectilesInFlight) {
  Prefab slow{"Slow", [](GameObject& r) { BuildBullet(r, {.speed = 2.0f, .radius = 0.5f}); }};
  WeaponController* controller = nullptr;
  WeaponLauncher* gun = nullptr;
  GameObject* enemy = nullptr;
  WeaponWorld world([&](Scene& s) {
    GameObject& bus = Object(s, "Bus", Vec3(0.0f));
    controller = &bus.AddComponent<WeaponController>();
    gun = &Object(s, "Gun", Vec3(0.0f), &bus.transform()).AddComponent<WeaponLauncher>();
    gun->Missile = &slow;
    gun->Spread = 0.0f;
    enemy = &Wall(s, "EnemyCar", Vec3(0.0f, 0.0f, 30.0f), Vec3(4.0f), "Enemy");
  });
  world.Frames(10);
  controller->LaunchWeapon(0);
  world.Frames(30);
  GameObject& round = *WeaponSystem::Pool->usedObject.at(0);
  // These two bounds guard the checks after them: had the round not left the gun, or already
  // reached the enemy's face at z = 28, a clear aim would prove nothing.
  ASSERT_GT(round.transform().position().z, 0.5f);
  ASSERT_LT(round.transform().position().z, 28.0f) << "still between the gun and the enemy";
  EXPECT_EQ(gun->AimObject.get(), enemy);
  EXPECT_NEAR(gun->AimPoint.z, 28.0f, 1e-3f);
}

TEST(BlastTest, ExplosionPushesBodiesInReachAndShakesTheCamera) {
  Prefab blast{"Blast", [](GameObject& r) {
                 auto& e = r.AddComponent<Explosion>();
                 e.Force = 500;
                 e.Radius = 10;
               }};
  Rigidbody *near = nullptr, *far = nullptr;
  WeaponWorld world([&](Scene& s) {
    // Each tuple carries the address of an outer pointer, so the loop can hand back both bodies.
    // With a blast radius of 10, the box at 4 is in reach and the one at 15 is not.
    for (auto [name, x, out] : {std::tuple{"Near", 4.0f, &near}, std::tuple{"Far", 15.0f, &far}}) {
      GameObject& box = Object(s, name, Vec3(x, 0.0f, 0.0f));
      *out = &box.AddComponent<Rigidbody>();
      (*out)->SetUseGravity(false);
      box.AddComponent<BoxCollider>();
    }
  });
  world.Frames(1);
  WeaponSystem::Spawn(blast, Vec3(0.0f), kIdentity, 3.0f);
  // Read before any frame runs: the spawn itself has already set the shake force, while the camera
  // offset is still zero.
  EXPECT_EQ(CameraEffects::Shaker->PositionShaker, Vec3(0.0f));
  EXPECT_EQ(CameraEffects::Shaker->forcePower, Vec3(0.0f, -5.0f, 0.0f));
  world.Frames(2);
  EXPECT_GT(near->velocity().x, 0.1f);
  // Box and blast are at the same height and gravity is off, so a purely outward push would leave
  // this at zero.
  EXPECT_GT(near->velocity().y, 0.0f) << "lifted";
  EXPECT_EQ(far->velocity(), Vec3(0.0f)) << "beyond the radius";
}

TEST(BarrelTest, BarrelSpinsUpAtEachShotAndWindsDown) {
  WeaponController* controller = nullptr;
  WeaponLauncher* gun = nullptr;
  GameObject* barrel = nullptr;
  WeaponWorld world([&](Scene& s) {
    GameObject& bus = Object(s, "Bus", Vec3(0.0f));
    controller = &bus.AddComponent<WeaponController>();
    GameObject& mount = Object(s, "Minigun", Vec3(0.0f), &bus.transform());
    // A child of the mount, so its local angles show the spin alone.
    barrel = &Object(s, "Barrel", Vec3(0.0f), &mount.transform());
    gun = &mount.AddComponent<WeaponLauncher>();
    gun->TorqueObject = *barrel;
    gun->TorqueSpeedAxis = Vec3(0.0f, 0.0f, 600.0f);
    gun->InfinityAmmo = true;
  });
  world.Frames(10);
  controller->LaunchWeapon(0);
  // The launch sets the full torque at once, before a frame has turned the barrel.
  EXPECT_EQ(gun->currentTorque, Vec3(0.0f, 0.0f, 600.0f));
  world.Frames(1);
  // DeltaAngle gives a signed turn, so 350 degrees reads as -10 and the check holds whichever way
  // the barrel spins.
  float turned = DeltaAngle(0.0f, barrel->transform().localEulerAngles().z);
  EXPECT_NEAR(std::abs(turned), 600.0f * kFrame, 0.5f);
  world.Seconds(6.0f);
  // The spin fades from 600 rather than stopping dead, so a small remainder is accepted.
  EXPECT_LT(Length(gun->currentTorque), 5.0f) << "wound down";
}

}  // namespace
}  // namespace rb::test
