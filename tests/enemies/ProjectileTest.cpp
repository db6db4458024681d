// Enemy missiles and orbs against the player, and the orb projectile against
// enemies, flying through the real physics world.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "enemies/EnemyContext.h"
#include "enemies/EnemyMissileObject.h"
#include "enemies/EnemyOrb.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/OrbMover.h"
#include "enemies/WalkingRobotHealth.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/WeaponSystemManager.h"

namespace rb::test {
namespace {

// The bus stands at (0, 0, -60), its long side facing -Z.
const Vec3 kBus(0.0f, 0.0f, -60.0f);

TEST(EnemyMissile, HurtsThePlayerOnceThenGoes) {
  EnemyWorld world;
  SpawnLog sparks("Sparks");
  // Health is read before the missile exists, so each later check compares against an untouched
  // player.
  const float health = world.gm().PlayerHealth;
  GameObject& missile = world.Spawn(EnemyMissilePrefab(40.0f), kBus + Vec3(0.0f, 1.7f, -12.0f));
  missile.GetComponent<EnemyMissileObject>()->HitParticles = &sparks.prefab;
  // The Ref turns false once the missile is destroyed. The plain reference must not be used after
  // that point, so the later checks go through this one.
  Ref<GameObject> alive(missile);

  // Stepping stops at the first drop in health, so the two waits below are measured from the hit
  // and not from the launch.
  ASSERT_TRUE(world.StepUntil([&] { return world.gm().PlayerHealth < health; }, 1.0f));
  world.Step(0.05f);
  EXPECT_TRUE(alive) << "it lingers a moment inside the bus";
  world.Step(0.5f);  // enter, stay and leave have all been reported by now
  // A second hit during the missile's stay inside the bus would leave health - 80, so the exact
  // value proves it strikes once.
  EXPECT_FLOAT_EQ(world.gm().PlayerHealth, health - 40.0f);
  EXPECT_FALSE(alive);
  ASSERT_EQ(sparks.count(), 1);
  const Vec3 bus = world.player().transform().position();
  // The sparks are placed from the bus's own position, 3 units up, and not from the point where
  // the missile struck.
  EXPECT_NEAR(sparks.spawns[0].position.y, bus.y + 3.0f, 0.02f) << "above the bus";
  EXPECT_NEAR(sparks.spawns[0].position.x, bus.x, 0.02f);
}

// With the weapon system's pool in the scene an enemy's shot is parked after
// its hit and handed out again for the next, launched and hurting as new.
TEST(EnemyMissile, FromThePoolOneCopyFliesAgainAndAgain) {
  EnemyWorld world;
  GameObject& services = world.scene().CreateObject("WeaponSystem");
  // The pool has to be in the scene before the first SpawnShot, because its presence decides
  // whether a spent shot is parked or destroyed.
  auto& pool = services.AddComponent<ObjectPoolManager>();
  services.AddComponent<WeaponSystemManager>();
  const Prefab& prefab = EnemyMissilePrefab(40.0f);
  for (int shot = 1; shot <= 3; ++shot) {
    // Read afresh for each shot, since the damage adds up: 40 after the first, 80 after the
    // second, 120 after the third.
    const float health = world.gm().PlayerHealth;
    GameObject& missile = enemy::SpawnShot(prefab, kBus + Vec3(0.0f, 1.7f, -12.0f), kIdentity);
    // The count has to stay at 1 in all three rounds. It would reach 2 on the second shot if the
    // parked copy were not handed out again.
    EXPECT_EQ(pool.CountOf(prefab), 1) << "shot " << shot;
    ASSERT_TRUE(world.StepUntil([&] { return world.gm().PlayerHealth < health; }, 1.0f)) << "shot " << shot;
    // The missile lingers briefly after its hit, so this wait lets it return to the pool before
    // the next round asks for one.
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(world.gm().PlayerHealth, health - 40.0f) << "once per shot";
    // The reference is still good here because a pooled missile is switched off and kept, not
    // destroyed.
    EXPECT_FALSE(missile.activeSelf()) << "parked after its hit";
  }
}

// The prefab function takes the damage as its argument, and lifetime is in seconds.
struct ExpiryCase {
  const char* name;
  const Prefab& (*prefab)(float);
  float lifetime;
};

class ProjectileExpiry : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(ProjectileExpiry, OneThatTouchesNothingGoesAfterItsTime) {
  EnemyWorld world;
  // Fired away from everyone, up over the empty floor.
  GameObject& shot = Instantiate(GetParam().prefab(10.0f), Vec3(100, 5, 100), Euler(-30.0f, 45.0f, 0.0f));
  Ref<GameObject> alive(shot);
  const float start = Time::time();
  // The limit is one second past the lifetime, so a shot that goes slightly late fails the closer
  // check below with its real time.
  ASSERT_TRUE(world.StepUntil([&] { return !alive; }, GetParam().lifetime + 1.0f));
  EXPECT_NEAR(Time::time() - start, GetParam().lifetime, 0.05f);
}

// The last argument names each test after its case. Those names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Projectiles, ProjectileExpiry,
                         ::testing::Values(ExpiryCase{"EnemyMissile", &EnemyMissilePrefab, 3.0f},
                                           ExpiryCase{"EnergyOrb", &EnergyOrbPrefab, 3.0f},
                                           ExpiryCase{"OrbProjectile", &OrbProjectilePrefab, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyOrb, HurtsThePlayerAndIsGoneAtOnce) {
  EnemyWorld world;
  const float health = world.gm().PlayerHealth;
  GameObject& orb = world.Spawn(EnergyOrbPrefab(15.0f), kBus + Vec3(0.0f, 1.7f, 0.0f));  // inside the bus
  Ref<GameObject> alive(orb);
  // This waits for the orb to go, not for the health to drop, so the check that follows shows the
  // damage was already dealt by then.
  ASSERT_TRUE(world.StepUntil([&] { return !alive; }, 0.5f));
  EXPECT_FLOAT_EQ(world.gm().PlayerHealth, health - 15.0f);
  world.Step(3.5f);  // its timer comes round with nothing left to remove
  EXPECT_FLOAT_EQ(world.gm().PlayerHealth, health - 15.0f);
}

// When traffic is true the kind is ignored and the traffic car prefab is spawned instead.
struct TargetCase {
  const char* name;
  EnemyKind kind;
  bool traffic;  // a traffic car: not an "Enemy"
};

class OrbProjectileHits : public ::testing::TestWithParam<TargetCase> {};

// Vehicles and gun posts keep their health in one component and the walking robot in another. The
// target must have one of the two, as the second lookup is used without a null check.
float HealthOf(GameObject& target) {
  if (auto* car = target.GetComponent<EnemyVehicleHealth>()) return car->EnemyHealth;
  return target.GetComponent<WalkingRobotHealth>()->enemyHealth;
}

TEST_P(OrbProjectileHits, DamagesTheEnemysHealthComponentAndPassesOthers) {
  const TargetCase& c = GetParam();
  EnemyWorld world;
  const Vec3 at(100, 0, 100);
  GameObject& target = world.Spawn(c.traffic ? TrafficCarPrefab() : EnemyPrefab(c.kind), at, 90.0f);
  world.Step(0.1f);
  const float before = HealthOf(target);
  // The orb starts 15 units short of the target on the -Z side, and its unturned rotation sends it
  // along +Z.
  GameObject& orb = Instantiate(OrbProjectilePrefab(25.0f), at + Vec3(0, 1.5f, -15), kIdentity);
  Ref<GameObject> alive(orb);
  world.Step(1.0f);
  if (c.traffic) {
    EXPECT_FLOAT_EQ(HealthOf(target), before);
    EXPECT_TRUE(alive) << "passed through untouched";
    // Starting from z = 85, it must be past z = 105 after one second, which puts it clear of the
    // car and not stopped inside it.
    EXPECT_GT(orb.transform().position().z, at.z + 5.0f);
  } else {
    EXPECT_FLOAT_EQ(HealthOf(target), before - 25.0f);
    EXPECT_FALSE(alive) << "spent on the first enemy";
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, OrbProjectileHits,
                         ::testing::Values(TargetCase{"EnemyCar", EnemyKind::EnemyCar, false},
                                           TargetCase{"GunPost", EnemyKind::GunPost, false},
                                           TargetCase{"WalkingRobot", EnemyKind::WalkingRobot, false},
                                           TargetCase{"TrafficCar", EnemyKind::EnemyCar, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb::test
