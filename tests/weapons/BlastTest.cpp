// Explosives on real Bullet: a burst hurts the enemies whose bodies lie within
// its radius, less the farther it burst, and a rocket steers for the middle
// of an enemy's body rather than for its root on the road.
#include <ostream>

#include "WeaponTestWorld.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/Damage.h"
#include "weapons/MoverMissile.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponSystem.h"

namespace rb::test {
namespace {

constexpr float kBlastDamage = 60.0f;
constexpr float kRadius = 8.0f;

// A shell that goes off in its first frame where it is put.
void BuildShell(GameObject& r) {
  BuildBullet(r, {.speed = 0.0f, .directDamage = static_cast<int>(kBlastDamage), .more = [](GameObject& g) {
                    auto* d = g.GetComponent<Damage>();
                    d->Explosive = true;
                    d->DamageRadius = kRadius;
                    d->ActivateOnHit = false;
                  }});
}

// What one burst, `gap` units off the side of a 2-unit enemy box, takes from it.
float DamageFromBurstAt(float gap) {
  Prefab shell{"Shell", BuildShell};
  EnemyVehicleHealth* enemy = nullptr;
  WeaponWorld world([&](Scene& s) { enemy = &MakeEnemyWall(s, Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f), 1000.0f); });
  world.Frames(2);
  WeaponSystem::Pool->Instantiate(shell, Vec3(1.0f + gap, 1.0f, 0.0f), kIdentity);
  world.Frames(3);
  return 1000.0f - enemy->EnemyHealth;
}

TEST(BlastDamageTest, BurstWithinItsRadiusHurtsLessTheFartherItBurst) {
  const float gaps[] = {0.0f, 1.0f, 3.0f, 5.0f, 7.5f};
  float previous = kBlastDamage + 1.0f;
  for (float gap : gaps) {
    SCOPED_TRACE(::testing::Message() << "burst " << gap << " units from the body");
    float taken = DamageFromBurstAt(gap);
    EXPECT_GT(taken, kBlastDamage * 0.2f) << "a near miss still counts";
    EXPECT_LT(taken, previous) << "less than a nearer burst";
    previous = taken;
  }
  EXPECT_FLOAT_EQ(DamageFromBurstAt(0.0f), kBlastDamage) << "touching the body: the whole blast";
  EXPECT_FLOAT_EQ(DamageFromBurstAt(kRadius + 1.0f), 0.0f) << "beyond the radius: nothing";
}

TEST(BlastDamageTest, BurstIsMeasuredToTheBodyNotToTriggersOrTheRoot) {
  Prefab shell{"Shell", BuildShell};
  EnemyVehicleHealth* wide = nullptr;
  EnemyVehicleHealth* zoned = nullptr;
  GameObject* player = nullptr;
  WeaponWorld world([&](Scene& s) {
    // A 20-unit gun tower whose root stands 10 units from the burst, its wall 0.
    wide = &MakeEnemyWall(s, Vec3(-10.0f, 5.0f, 0.0f), Vec3(20.0f, 10.0f, 4.0f), 1000.0f);
    // An enemy 30 units off whose attack zone reaches over the burst.
    zoned = &MakeEnemyWall(s, Vec3(30.0f, 1.0f, 0.0f), Vec3(2.0f), 1000.0f);
    auto& zone = zoned->gameObject().AddComponent<BoxCollider>();
    zone.SetSize(Vec3(80.0f, 10.0f, 80.0f));
    zone.SetIsTrigger(true);
    player = &Wall(s, "Bus", Vec3(0.0f, 1.0f, 4.0f), Vec3(2.0f), "Player");
    GiveHealth(*player, 100.0f);
  });
  world.Frames(2);
  WeaponSystem::Pool->Instantiate(shell, Vec3(0.5f, 1.0f, 0.0f), kIdentity);
  world.Frames(3);
  EXPECT_GT(1000.0f - wide->EnemyHealth, kBlastDamage * 0.9f) << "beside its wall";
  EXPECT_FLOAT_EQ(zoned->EnemyHealth, 1000.0f) << "its trigger zone is not its body";
  EXPECT_FLOAT_EQ(player->GetComponent<EnemyVehicleHealth>()->EnemyHealth, 100.0f) << "only enemies";
}

TEST(BlastDamageTest, RocketStrikesTheMiddleOfACarNotTheRoadUnderIt) {
  constexpr float kBodyHeight = 2.0f;
  SpawnLog bursts;
  Prefab blast{"Blast", [&](GameObject& r) { LogSpawns(r, bursts); }};
  Prefab rocket{"Rocket", [&](GameObject& r) {
                  r.SetTag("Rocket");
                  auto& body = r.AddComponent<Rigidbody>();
                  body.SetUseGravity(false);
                  body.SetMass(0.1f);
                  r.AddComponent<SphereCollider>().SetRadius(0.2f);
                  auto& m = r.AddComponent<MoverMissile>();
                  m.Speed = m.SpeedMax = 2000.0f;  // 40 units/s
                  m.Noise = Vec3(0.0f);
                  m.Damping = 6.0f;
                  m.TargetLockDirection = -1.0f;
                  auto& d = r.AddComponent<Damage>();
                  d.DamageMultiplier = 100;
                  d.Explosive = true;
                  d.DamageRadius = 0.8f;  // a miss under the car would not reach it
                  d.Effect = &blast;
                  r.AddComponent<ObjectPool>();
                }};
  EnemyVehicleHealth* car = nullptr;
  WeaponWorld world([&](Scene& s) {
    // The car's root on the road; its body a box standing above it.
    GameObject& root = Object(s, "Car", Vec3(0.0f, 0.0f, 40.0f));
    root.SetTag("Enemy");
    auto& box = root.AddComponent<BoxCollider>();
    box.SetSize(Vec3(2.0f, 1.2f, 4.0f));
    box.SetCenter(Vec3(0.0f, kBodyHeight, 0.0f));
    car = &GiveHealth(root, 1000.0f);
  });
  world.Frames(2);
  GameObject& shot = WeaponSystem::Pool->Instantiate(rocket, Vec3(0.0f, kBodyHeight, 0.0f), kIdentity);
  shot.GetComponent<MoverMissile>()->Target = car->gameObject();
  ASSERT_TRUE(world.FramesUntil([&] { return !bursts.empty(); }, 3.0f)) << "the rocket went off";
  EXPECT_NEAR(bursts.front().position.y, kBodyHeight, 0.8f) << "it burst on the body";
  EXPECT_GT(1000.0f - car->EnemyHealth, 50.0f);
}

}  // namespace
}  // namespace rb::test
