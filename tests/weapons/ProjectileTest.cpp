// Projectiles and damage on real Bullet: direct hits, explosions, ray shots,
// the firing vehicle's immunity, seeking missiles and same-tag contacts.
#include <ostream>

#include "WeaponTestWorld.h"
#include "platform/physics/Physics.h"
#include "weapons/Damage.h"
#include "weapons/HealthPoints.h"
#include "weapons/MoverMissile.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/RayShoot.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystem.h"

namespace rb::test {
namespace {

// The firing vehicle: a solid hull tagged "Player" with a launcher inside it,
// facing +Z. The hull carries enemy health and a message log so that any hit
// on it would show.
struct Shooter {
  GameObject* bus = nullptr;
  WeaponController* controller = nullptr;
  WeaponLauncher* gun = nullptr;
  // Starts at 100 and must stay there in the tests that check it; a lower value means that a shot
  // hit its own vehicle.
  EnemyVehicleHealth* hull = nullptr;
  MessageLog* messages = nullptr;
};

// Builds the vehicle so that its own hull is in the way of every shot. The hull reaches from z =
// -4 to 4 and the gun sits at z = 1, so a projectile has to cross 3 units of its own collider
// before it is outside.
Shooter BuildShooter(Scene& s, const Prefab& missile) {
  Shooter out;
  out.bus = &Object(s, "Bus", Vec3(0.0f));
  out.bus->SetTag("Player");
  auto& body = out.bus->AddComponent<Rigidbody>();
  // A kinematic body does not fall and is not moved by hits or blasts, so the gun keeps its aim
  // for the whole test.
  body.SetIsKinematic(true);
  auto& box = out.bus->AddComponent<BoxCollider>();
  box.SetSize(Vec3(3.0f, 3.0f, 8.0f));
  box.SetCenter(Vec3(0.0f, 1.5f, 0.0f));
  out.hull = &GiveHealth(*out.bus, 100.0f);
  out.messages = &out.bus->AddComponent<MessageLog>();
  out.controller = &out.bus->AddComponent<WeaponController>();
  GameObject& gun = Object(s, "Gun", Vec3(0.0f, 1.5f, 1.0f), &out.bus->transform());
  out.gun = &gun.AddComponent<WeaponLauncher>();
  out.gun->Missile = &missile;
  out.gun->Spread = 0.0f;
  // Lets the tests with several shots run without a reload in between.
  out.gun->InfinityAmmo = true;
  return out;
}

// Finds the pool record of the first live copy built from this very prefab, compared by address,
// or null if there is none. Entries can refer to destroyed objects, so each is checked before use.
// The record belongs to the copy and outlasts its return, so a test can hold on to it and watch
// Active.
ObjectPool* FirstCopy(const Prefab& prefab) {
  for (auto& ref : WeaponSystem::Pool->usedObject)
    if (ref && ref->prefab() == &prefab) return ref->GetComponent<ObjectPool>();
  return nullptr;
}

struct HitCase {
  const char* name;
  const char* tag;
  float damageTaken;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class DirectHitTest : public ::testing::TestWithParam<HitCase> {};

// The projectile goes off on any solid target, but the health it takes depends on the tag. The
// target carries enemy health in every case, so an unchanged value means that the tag was refused
// and not that there was nothing to hurt.
TEST_P(DirectHitTest, SolidProjectileHurtsOnlyEnemiesAndVehiclesButAlwaysGoesOff) {
  const HitCase& c = GetParam();
  Prefab bullet{"Bullet", [](GameObject& r) { BuildBullet(r, {}); }};
  Shooter shooter;
  EnemyVehicleHealth* health = nullptr;
  WeaponWorld world([&](Scene& s) {
    shooter = BuildShooter(s, bullet);
    GameObject& target = Wall(s, "Target", Vec3(0.0f, 1.5f, 25.0f), Vec3(6.0f, 6.0f, 3.0f), c.tag);
    health = &GiveHealth(target, 100.0f);
  });
  world.Frames(10);
  shooter.controller->LaunchWeapon(0);
  // Fetched right after the launch, while the copy is still in flight, so that its Active flag can
  // be followed to the impact.
  ObjectPool* copy = FirstCopy(bullet);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->Active);
  // The return to the pool is the sign that the projectile went off; the health is read only after
  // that.
  ASSERT_TRUE(world.FramesUntil([&] { return !copy->Active; }, 2.0f)) << c.name << ": went off on contact";
  EXPECT_FLOAT_EQ(health->EnemyHealth, 100.0f - c.damageTaken) << c.name;
  EXPECT_FLOAT_EQ(shooter.hull->EnemyHealth, 100.0f) << "the shooter is never hit";
}

INSTANTIATE_TEST_SUITE_P(Tags, DirectHitTest,
                         ::testing::Values(HitCase{"Enemy", "Enemy", 25.0f}, HitCase{"Vehicle", "Vehicle", 25.0f},
                                           HitCase{"Player", "Player", 0.0f}, HitCase{"Untagged", "Untagged", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets one burst among four witnesses: the enemy that was hit, a loose crate, a bystander with hit
// points and the shooter. The blast has to reach the first three and spare the last, although its
// damage radius covers the shooter too.
TEST(ProjectileTest, ExplosiveHitPushesMessagesAndHurtsTheEnemyItBurstOn) {
  Prefab bullet{"Shell", [](GameObject& r) {
                  // The extra function works on the Damage component that BuildBullet has already
                  // added, which is why it can fetch it without a check.
                  BuildBullet(r, {.more = [](GameObject& g) {
                                auto* d = g.GetComponent<Damage>();
                                d->Explosive = true;
                                d->ExplosionRadius = 12.0f;
                                d->ExplosionForce = 400.0f;
                                d->DamageRadius = 40.0f;  // reaches back to the shooter
                              }});
                }};
  Shooter shooter;
  EnemyVehicleHealth* enemy = nullptr;
  MessageLog* enemyMessages = nullptr;
  Rigidbody* crate = nullptr;
  HealthPoints* drone = nullptr;
  MessageLog* droneMessages = nullptr;
  WeaponWorld world([&](Scene& s) {
    shooter = BuildShooter(s, bullet);
    GameObject& target = Wall(s, "EnemyCar", Vec3(0.0f, 1.5f, 25.0f), Vec3(6.0f, 6.0f, 3.0f), "Enemy");
    enemy = &GiveHealth(target, 100.0f);
    enemyMessages = &target.AddComponent<MessageLog>();
    // The burst is near the target's face at z = 23.5, so the crate is about 6.5 units from it,
    // within the 12 of the explosion. It stands to the right, so a push away from the blast shows
    // as positive x.
    GameObject& box = Object(s, "Crate", Vec3(6.0f, 1.5f, 21.0f));
    crate = &box.AddComponent<Rigidbody>();
    // Without gravity any upward speed must come from the blast.
    crate->SetUseGravity(false);
    box.AddComponent<BoxCollider>();
    // Mirrors the crate on the left, as a bystander that the projectile does not touch and only
    // the blast can reach.
    GameObject& d = Wall(s, "Drone", Vec3(-6.0f, 1.5f, 21.0f), Vec3(1.0f));
    drone = &d.AddComponent<HealthPoints>();
    droneMessages = &d.AddComponent<MessageLog>();
  });
  world.Frames(10);
  shooter.controller->LaunchWeapon(0);
  ObjectPool* copy = FirstCopy(bullet);
  ASSERT_TRUE(world.FramesUntil([&] { return !copy->Active; }, 2.0f));
  // The force takes effect in the next physics step, so a few frames pass before the crate's
  // velocity is read.
  world.Frames(3);

  EXPECT_FLOAT_EQ(enemy->EnemyHealth, 75.0f) << "a burst on the enemy's body deals the whole blast damage";
  EXPECT_FLOAT_EQ(shooter.hull->EnemyHealth, 100.0f) << "the blast spares the one who fired it";
  ASSERT_EQ(enemyMessages->damage.size(), 1u);
  EXPECT_EQ(enemyMessages->damage[0].Damage, 20);
  // There are two separate amounts: enemy health drops by 25, while the damage message carries 20,
  // which takes the drone from 100 to 80.
  EXPECT_EQ(drone->HP, 80);
  EXPECT_EQ(drone->LatestHit(), shooter.bus);
  ASSERT_EQ(droneMessages->damage.size(), 1u);
  EXPECT_TRUE(shooter.messages->damage.empty()) << "the owner is never sent its own blast";
  Vec3 v = crate->velocity();
  EXPECT_GT(v.x, 0.5f) << "pushed away from the blast";
  EXPECT_GT(v.y, 0.0f) << "and lifted";
}

// Follows the points down through both forms of ApplyDamage: the pack with an owner takes 30 to
// 10, which is survived, and the plain number takes 10 to -5, which is fatal.
TEST(ProjectileTest, HealthPointsDiesOnceBelowZeroAndSendsOnDead) {
  WeaponWorld world([](Scene&) {});
  GameObject& go = Object(world.scene(), "Drone", Vec3(0.0f));
  auto& hp = go.AddComponent<HealthPoints>();
  auto& log = go.AddComponent<MessageLog>();
  hp.HP = 30;
  hp.ApplyDamage(DamagePack{20, nullptr});
  EXPECT_EQ(log.deaths, 0);
  EXPECT_TRUE(go.alive());
  hp.ApplyDamage(15);
  EXPECT_EQ(log.deaths, 1);
  EXPECT_FALSE(go.alive()) << "not pooled: destroyed";
}

struct RayCase {
  const char* name;
  const char* tag;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayShotTest : public ::testing::TestWithParam<RayCase> {};

// Unlike the solid projectile, the ray does not ask for a tag, so the three cases expect the same
// 20 points of damage. It also has to ignore the shooter's hull, in which it starts.
TEST_P(RayShotTest, RayShotHurtsWhateverCarriesEnemyHealthAndPassesThroughTheShooter) {
  const RayCase& c = GetParam();
  SpawnLog impacts;
  Prefab impact{"Impact", [&](GameObject& r) { LogSpawns(r, impacts); }};
  Prefab ray{"Ray", [&](GameObject& r) {
               auto& shot = r.AddComponent<RayShoot>();
               shot.Explosion = &impact;
               r.AddComponent<ObjectPool>();
             }};
  Shooter shooter;
  EnemyVehicleHealth* health = nullptr;
  MessageLog* messages = nullptr;
  WeaponWorld world([&](Scene& s) {
    shooter = BuildShooter(s, ray);
    GameObject& target = Wall(s, "Target", Vec3(0.0f, 1.5f, 40.0f), Vec3(4.0f), c.tag);
    health = &GiveHealth(target, 100.0f);
    messages = &target.AddComponent<MessageLog>();
  });
  world.Frames(10);
  shooter.controller->LaunchWeapon(0);
  world.Frames(2);
  EXPECT_FLOAT_EQ(health->EnemyHealth, 80.0f) << c.name;
  ASSERT_EQ(messages->damage.size(), 1u);
  // The message names the vehicle as the owner, not the launcher or the ray object, so that a kill
  // is credited to the right party.
  EXPECT_EQ(messages->damage[0].Owner.get(), shooter.bus);
  ASSERT_EQ(impacts.size(), 1u);
  // The target is 4 units deep and centred at z = 40, so its near face is at 38.
  EXPECT_NEAR(impacts[0].position.z, 38.0f, 1e-3f) << "at the target's face";
  EXPECT_FLOAT_EQ(shooter.hull->EnemyHealth, 100.0f);
  EXPECT_TRUE(shooter.messages->damage.empty());

  // The pooled ray is reused for the next shot and fires again.
  world.Seconds(1.2f);
  shooter.controller->LaunchWeapon(0);
  world.Frames(2);
  EXPECT_FLOAT_EQ(health->EnemyHealth, 60.0f);
  EXPECT_EQ(WeaponSystem::Pool->CountOf(ray), 1);
}

INSTANTIATE_TEST_SUITE_P(Tags, RayShotTest,
                         ::testing::Values(RayCase{"Enemy", "Enemy"}, RayCase{"Vehicle", "Vehicle"},
                                           RayCase{"Untagged", "Untagged"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pooled copy keeps its components, so what the first shooter left in it has to be replaced at
// the second launch. With a stale owner the ray would stop in b's own hull or credit the hit to a.
TEST(ProjectileTest, ReusedRayShotFiresWithItsNewOwner) {
  Prefab ray{"Ray", [](GameObject& r) {
               r.AddComponent<RayShoot>().LifeTime = 0.5f;
               r.AddComponent<ObjectPool>();
             }};
  Shooter a, b;
  EnemyVehicleHealth *targetA = nullptr, *targetB = nullptr;
  MessageLog* toB = nullptr;
  WeaponWorld world([&](Scene& s) {
    a = BuildShooter(s, ray);
    b = BuildShooter(s, ray);
    // Moving the bus takes its gun along. The two lanes are 30 units apart, so neither ray can
    // reach the other's target.
    b.bus->transform().SetPosition(Vec3(30.0f, 0.0f, 0.0f));
    targetA = &GiveHealth(Wall(s, "TargetA", Vec3(0.0f, 1.5f, 40.0f), Vec3(4.0f), "Enemy"), 100.0f);
    targetB = &GiveHealth(Wall(s, "TargetB", Vec3(30.0f, 1.5f, 40.0f), Vec3(4.0f), "Enemy"), 100.0f);
    toB = &targetB->gameObject().AddComponent<MessageLog>();
  });
  world.Frames(10);
  a.controller->LaunchWeapon(0);
  // Twice the ray's life of 0.5 s, so the copy is back in the pool before b fires.
  world.Seconds(1.0f);
  ASSERT_EQ(WeaponSystem::Pool->CountOf(ray), 1);
  b.controller->LaunchWeapon(0);  // the same copy, now b's
  world.Frames(2);
  EXPECT_EQ(WeaponSystem::Pool->CountOf(ray), 1);
  // Still 80 after b's shot: the reused ray did not fire again from its old place.
  EXPECT_FLOAT_EQ(targetA->EnemyHealth, 80.0f);
  EXPECT_FLOAT_EQ(targetB->EnemyHealth, 80.0f);
  EXPECT_FLOAT_EQ(b.hull->EnemyHealth, 100.0f) << "passes through its new owner's hull";
  EXPECT_TRUE(b.messages->damage.empty());
  ASSERT_EQ(toB->damage.size(), 1u);
  EXPECT_EQ(toB->damage[0].Owner.get(), b.bus) << "the hit is credited to the vehicle that fired it";
}

class OwnVehicleTest : public ::testing::TestWithParam<bool> {};

// Runs with the sweep on and off, because a ray along the flight path and a physics contact are
// two ways to meet the hull, and both must leave it alone.
TEST_P(OwnVehicleTest, ProjectilesFiredFromInsideTheHullNeverHitIt) {
  const bool sweep = GetParam();
  Prefab bullet{"Bullet", [sweep](GameObject& r) {
                  BuildBullet(r, {.more = [sweep](GameObject& g) { g.GetComponent<Damage>()->RayChecker = sweep; }});
                }};
  Shooter shooter;
  EnemyVehicleHealth* enemy = nullptr;
  WeaponWorld world([&](Scene& s) {
    shooter = BuildShooter(s, bullet);
    // Enough health to outlast five hits of 25, so that the total can be read at the end as 875.
    enemy = &GiveHealth(Wall(s, "EnemyCar", Vec3(0.0f, 1.5f, 30.0f), Vec3(6.0f, 6.0f, 3.0f), "Enemy"), 1000.0f);
  });
  world.Frames(10);
  for (int i = 0; i < 5; ++i) {
    shooter.controller->LaunchWeapon(0);
    // Long enough for a shot to reach the enemy and return, which the final count of one copy
    // depends on.
    world.Seconds(0.5f);
  }
  world.Seconds(1.0f);
  EXPECT_FLOAT_EQ(enemy->EnemyHealth, 1000.0f - 5 * 25.0f) << "every shot left the hull and hit the enemy";
  EXPECT_FLOAT_EQ(shooter.hull->EnemyHealth, 100.0f);
  EXPECT_EQ(WeaponSystem::Pool->CountOf(bullet), 1) << "each shot went off and came back before the next";
}

INSTANTIATE_TEST_SUITE_P(Sweep, OwnVehicleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RayChecker" : "ContactOnly"; });

struct ArmCase {
  const char* name;
  const char* wallTag;
  bool staysArmed;
};
void PrintTo(const ArmCase& c, std::ostream* os) { *os << c.name; }

class ArmedTest : public ::testing::TestWithParam<ArmCase> {};

// Expects a projectile to survive contact with its own tag or one on the launcher's ignore list.
// OtherTag is the control: it shows that the flight really meets the wall.
TEST_P(ArmedTest, ContactWithItsOwnTagOrAnIgnoredTagLeavesItArmed) {
  const ArmCase& c = GetParam();
  Prefab bullet{"Bullet", [](GameObject& r) { BuildBullet(r, {.speed = 10.0f}); }};
  Shooter shooter;
  WeaponWorld world([&](Scene& s) {
    shooter = BuildShooter(s, bullet);
    // The list is set on the launcher, and the shot has to take it over at launch.
    shooter.gun->IgnoreTag = {"Shield"};
    Wall(s, "Wall", Vec3(0.0f, 1.5f, 12.0f), Vec3(6.0f, 6.0f, 2.0f), c.wallTag);
  });
  world.Frames(10);
  shooter.controller->LaunchWeapon(0);
  ObjectPool* copy = FirstCopy(bullet);
  // The wall's face is at z = 11 and the gun at z = 1, so at 10 units/s the contact comes after
  // about 1 s, half of the wait.
  world.Seconds(2.0f);  // 20 units of flight: it has met the wall
  EXPECT_EQ(copy->Active, c.staysArmed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Tags, ArmedTest,
                         ::testing::Values(ArmCase{"SameTag", "Bullet", true}, ArmCase{"IgnoredTag", "Shield", true},
                                           ArmCase{"OtherTag", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two fly at each other at 5 units/s each. With radii of 0.5 the gap between them is 3 units,
// so they touch after about 0.3 s, well within the second that is simulated.
TEST(ProjectileTest, TwoProjectilesOfOneTagThatTouchStayArmed) {
  Prefab bullet{"Bullet", [](GameObject& r) { BuildBullet(r, {.speed = 5.0f, .radius = 0.5f}); }};
  WeaponWorld world([](Scene&) {});
  ObjectPoolManager& pool = *WeaponSystem::Pool;
  GameObject& a = pool.Instantiate(bullet, Vec3(0.0f, 1.0f, 0.0f), LookRotation(vec3::forward));
  GameObject& b = pool.Instantiate(bullet, Vec3(0.0f, 1.0f, 4.0f), LookRotation(vec3::back));
  world.Seconds(1.0f);
  EXPECT_TRUE(a.GetComponent<ObjectPool>()->Active);
  EXPECT_TRUE(b.GetComponent<ObjectPool>()->Active);
}

// A missile that holds still so that only its search is at work.
void BuildMissile(GameObject& r, bool withDamage) {
  auto& m = r.AddComponent<MoverMissile>();
  m.Seeker = true;
  m.Speed = m.SpeedMax = 0.0f;
  m.Noise = Vec3(0.0f);
  if (withDamage) r.AddComponent<Damage>();
}

// Counts frames to pin down the search interval. Looking once in 42 frames keeps a swarm of
// missiles cheap, so a change of the interval should show up here.
TEST(MissileTest, SeekerFirstLooksInItsFortySecondFrameAndEveryFortyTwoAfter) {
  Prefab missile{"Missile", [](GameObject& r) { BuildMissile(r, false); }};
  WeaponWorld world([](Scene& s) { Wall(s, "FarEnemy", Vec3(0.0f, 0.0f, 100.0f), Vec3(2.0f), "Enemy"); });
  WeaponSystem::Finder->FindTargetTag("Enemy");  // the tag's list exists before the missile asks
  world.Frames(1);
  auto& m = *Instantiate(missile, Vec3(0.0f), kIdentity).GetComponent<MoverMissile>();
  // One frame short of the interval; the single frame after it must bring the first search.
  world.Frames(41);
  EXPECT_EQ(m.searches(), 0);
  world.Frames(1);
  EXPECT_EQ(m.searches(), 1);
  EXPECT_FALSE(m.Target) << "100 units away: beyond DistanceLock";
  world.Frames(41);
  EXPECT_EQ(m.searches(), 1);
  world.Frames(1);
  EXPECT_EQ(m.searches(), 2);
  world.Frames(42);
  EXPECT_EQ(m.searches(), 3);

  // Within reach, the next search takes it and the missile stops looking.
  GameObject& near = Wall(world.scene(), "NearEnemy", Vec3(5.0f, 0.0f, 40.0f), Vec3(2.0f), "Enemy");
  // The fourth interval since launch. The new enemy is about 40 units away and slightly to the
  // side, so this search finds it.
  world.Frames(42);
  EXPECT_EQ(m.Target.get(), &near);
  EXPECT_TRUE(m.locked());
  world.Frames(84);
  // Two more intervals would have brought the count to 6; it stays at 4 because a locked missile
  // does not search.
  EXPECT_EQ(m.searches(), 4);
}

// The missile stands still in an empty world, so neither a contact nor a target can set it off,
// and what remains is its own timer.
TEST(MissileTest, MissileWithDamageGoesOffHalfASecondBeforeItsLifeEnds) {
  Prefab missile{"Missile", [](GameObject& r) {
                   BuildMissile(r, true);
                   r.AddComponent<ObjectPool>();
                 }};
  WeaponWorld world([](Scene&) {});
  ObjectPool& copy = *WeaponSystem::Pool->Instantiate(missile, Vec3(0.0f), kIdentity).GetComponent<ObjectPool>();
  float fired = Time::time();
  ASSERT_TRUE(world.FramesUntil([&] { return !copy.Active; }, 6.0f));
  EXPECT_NEAR(Time::time() - fired, 4.5f, 2.0f * kFrame);
}

}  // namespace
}  // namespace rb::test
