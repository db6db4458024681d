// Fire cadences of the chasing enemies, the gun tower and the shooting car,
// measured in game time on the real templates.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "enemies/CarShooter.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/FlyingEnemyAI.h"
#include "enemies/GroundEnemyAI.h"
#include "enemies/TowerGun.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BodyCentre.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb::test {
namespace {

// Measures when and where enemies shoot by swapping their missile for a prefab whose spawns are
// logged with time, position and rotation. A test places an enemy relative to the player in an
// EnemyWorld, points it at the log, steps game time and compares the gaps between spawns with the
// configured delay. Moving the player in and out of range separates the reload timer from the
// trigger. Enemies keep a pointer to the log's prefab, so the log has to stay alive while the
// world is stepped. Time limits are given in physics steps, since a shot can come no finer than
// that.
constexpr float kStep = 0.02f;  // one physics step: the resolution of any cadence

// Points the enemy's volleys at the log and sets its fire rate.
void ArmWith(GameObject& enemy, const Prefab& missile, float rate) {
  // The comma joins both assignments under one condition. The three checks are independent, and an
  // enemy with none of these components is left as it was; the gun tower and the shooting car are
  // armed in their own tests.
  if (auto* car = enemy.GetComponent<EnemyCarAI>()) car->EnemyMissile = &missile, car->EnemyMissileFireRate = rate;
  if (auto* robot = enemy.GetComponent<GroundEnemyAI>())
    robot->EnemyMissile = &missile, robot->EnemyMissileFireRate = rate;
  if (auto* drone = enemy.GetComponent<FlyingEnemyAI>())
    drone->EnemyMissile = &missile, drone->EnemyMissileFireRate = rate;
}

// One row of the table below: the template to spawn, how many missiles it should release at once,
// and the name that ends up in the test's name.
struct VolleyCase {
  const char* name;
  EnemyKind kind;
  size_t missilesPerVolley;
};

class VolleyCadence : public ::testing::TestWithParam<VolleyCase> {};

TEST_P(VolleyCadence, OneVolleyPerFireRateWhileThePlayerStaysInTheZone) {
  EnemyWorld world;
  SpawnLog missiles("Missile");
  const Vec3 playerAt = world.player().transform().position();
  // The enemy stands 15 units along +z from the player and is turned by 180 degrees to face back
  // at it.
  GameObject& enemy = world.Spawn(EnemyPrefab(GetParam().kind), playerAt + Vec3(0, 0, 15), 180.0f);
  // The fire rate is a delay in seconds, not shots per second. With 1.5, volleys fall at about 0,
  // 1.5, 3 and 4.5, and a fifth at 6 would lie beyond the five seconds stepped.
  ArmWith(enemy, missiles.prefab, 1.5f);
  const float start = Time::time();

  world.Step(5.0f);

  // The outer index picks the volley, the inner one a missile within it.
  auto volleys = missiles.Volleys();
  ASSERT_EQ(volleys.size(), 4u) << "volleys at 0, 1.5, 3 and 4.5 s";
  EXPECT_LE(volleys[0][0].time - start, 3 * kStep) << "a ready enemy fires at the first stay";
  for (size_t i = 0; i < volleys.size(); ++i) {
    EXPECT_EQ(volleys[i].size(), GetParam().missilesPerVolley);
    // The first volley has no predecessor to measure a gap from.
    if (i == 0) continue;
    float gap = volleys[i][0].time - volleys[i - 1][0].time;
    // The small allowance covers float rounding. Together with the upper limit of two steps, a gap
    // may lie between 1.499 and 1.54 s.
    EXPECT_GE(gap, 1.5f - 1e-3f) << "never two volleys without the delay";
    EXPECT_LE(gap, 1.5f + 2 * kStep) << "ready again as soon as the delay is over";
  }
}

// The last argument turns the row's name into the test suffix, which GoogleTest requires to be
// unique.
INSTANTIATE_TEST_SUITE_P(Enemies, VolleyCadence,
                         ::testing::Values(VolleyCase{"EnemyCar", EnemyKind::EnemyCar, 1},
                                           VolleyCase{"FlyingCar", EnemyKind::FlyingCar, 1},
                                           VolleyCase{"GroundRobot", EnemyKind::GroundRobot, 2},
                                           VolleyCase{"FlyingEnemy", EnemyKind::FlyingEnemy, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a delay of 3 s the car fires near 0, loses the player at 0.3, has it back at 0.8 and is
// still cooling at 2.0. The following wait of up to 1.5 s reaches 3.5, enough to catch the shot
// due at 3.0.
TEST(EnemyCarCadence, CoolingSurvivesLeavingTheZoneAndAReadyCarFiresOnReturn) {
  EnemyWorld world;
  SpawnLog missiles("Missile");
  const Vec3 playerAt = world.player().transform().position();
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), playerAt + Vec3(0, 0, 15), 180.0f);
  ArmWith(car, missiles.prefab, 3.0f);
  const float start = Time::time();
  // The place is worked out from the car's position at the time of the call, because the car
  // chases the player and may have moved since it was spawned.
  auto backInZone = [&] { world.MovePlayer(car.transform().position() + Vec3(0, 0, -12)); };

  world.Step(0.3f);
  ASSERT_EQ(missiles.count(), 1);
  world.MovePlayer(Vec3(0, 0, 170));  // far outside the zone
  world.Step(0.5f);
  backInZone();
  world.Step(1.2f);
  EXPECT_EQ(missiles.count(), 1) << "came back while cooling: nothing until the delay is over";
  ASSERT_TRUE(world.StepUntil([&] { return missiles.count() == 2; }, 1.5f));
  EXPECT_GE(missiles.spawns[1].time - start, 3.0f - 1e-3f);
  EXPECT_LE(missiles.spawns[1].time - start, 3.0f + 4 * kStep) << "the first stay after it is ready again";

  world.MovePlayer(Vec3(0, 0, 170));
  // Longer than the 3 s delay, so the car finishes cooling with nobody in its zone.
  world.Step(3.5f);  // ready again while the player is away
  EXPECT_EQ(missiles.count(), 2) << "no volley without the player in the zone";
  backInZone();
  const float back = Time::time();
  ASSERT_TRUE(world.StepUntil([&] { return missiles.count() == 3; }, 0.5f));
  EXPECT_LE(missiles.spawns[2].time - back, 3 * kStep) << "a ready car fires at once";
}

TEST(EnemyCarZone, OnlyThePlayerTagStopsTheCar) {
  EnemyWorld world;
  SpawnLog missiles("Missile");
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), Vec3(100, 0, 100), 180.0f);
  ArmWith(car, missiles.prefab, 1.0f);
  // Another enemy's body parked right inside the zone.
  world.Spawn(EnemyPrefab(EnemyKind::MuscleCar), Vec3(100, 0, 92));
  world.Step(1.0f);
  EXPECT_EQ(missiles.count(), 0);
  // A car that halts for a target switches its agent off, so an enabled agent shows that the other
  // enemy was ignored.
  EXPECT_TRUE(car.GetComponent<NavMeshAgent>()->enabled()) << "still chasing";
}

TEST(GunTowerCadence, FiresOnTheFirstStepThenOnlyAfterMoreThanRateOfFire) {
  EnemyWorld world;
  SpawnLog shots("Shot");
  const Vec3 playerAt = world.player().transform().position();
  GameObject& tower = world.Spawn(EnemyPrefab(EnemyKind::GunTower), playerAt + Vec3(0, 0, 20));
  // The gun is a component on a child of the tower, so looking on the root alone would not be
  // enough.
  auto* gun = tower.GetComponentInChildren<TowerGun>();
  gun->RateOfFire = 2.0f;
  gun->Projectile = &shots.prefab;
  const float start = Time::time();

  // The limits below let the fourth shot come as late as 0.06 + 3 * 2.06 = 6.24 s, still inside
  // this step, while a fifth cannot come before 8 s.
  world.Step(6.5f);

  ASSERT_EQ(shots.count(), 4) << "at 0 and just after 2, 4 and 6 s";
  EXPECT_LE(shots.spawns[0].time - start, 3 * kStep);
  for (int i = 1; i < shots.count(); ++i) {
    float gap = shots.spawns[static_cast<size_t>(i)].time - shots.spawns[static_cast<size_t>(i - 1)].time;
    // Strictly greater, unlike the volley test above, which accepts a gap equal to the delay.
    EXPECT_GT(gap, 2.0f) << "more than RateOfFire, never exactly";
    EXPECT_LE(gap, 2.0f + 3 * kStep);
  }
}

TEST(GunTowerAim, AShotLeavesTowardWhereThePlayerWasAtThePreviousStep) {
  EnemyWorld world;
  SpawnLog shots("Shot");
  const Vec3 first = world.player().transform().position();
  GameObject& tower = world.Spawn(EnemyPrefab(EnemyKind::GunTower), first + Vec3(0, 0, 20));
  auto* gun = tower.GetComponentInChildren<TowerGun>();
  gun->RateOfFire = 1.0f;
  gun->Projectile = &shots.prefab;
  const Vec3 turret = gun->transform().position();

  world.Step(0.3f);
  ASSERT_EQ(shots.count(), 1);
  world.MovePlayer(Vec3(170, 0, 170));  // out of the zone: the tower keeps its aim
  // Longer than the 1 s reload, so the gun is ready and still points at the first position when
  // the player reappears.
  world.Step(1.5f);
  ASSERT_TRUE(gun->FireReady);
  // The first position lies 20 units along -z from the tower and this one 25 along +x from the
  // turret, so the two directions are roughly at right angles and cannot be confused.
  const Vec3 second = turret + Vec3(25, 0, 0);
  world.MovePlayer(second);
  ASSERT_TRUE(world.StepUntil([&] { return shots.count() == 2; }, 0.5f));

  // Dropping the height before normalizing compares compass directions alone, so the gun standing
  // higher than the player does not matter.
  auto flat = [](Vec3 v) { return Normalized(Vec3(v.x, 0.0f, v.z)); };
  Vec3 shot = flat(shots.spawns[1].rotation * vec3::forward);
  // A dot product above 0.99 means within about 8 degrees; below 0.2 means more than 78 degrees
  // apart.
  EXPECT_GT(glm::dot(shot, flat(first - turret)), 0.99f) << "toward the earlier position";
  EXPECT_LT(glm::dot(shot, flat(second - turret)), 0.2f);
  // Five physics steps give the turret time to turn to the new position after the shot has left.
  world.Step(0.1f);
  EXPECT_GT(glm::dot(flat(gun->transform().forward()), flat(second - turret)), 0.99f) << "then it turns";
  EXPECT_NEAR(gun->transform().forward().y, 0.0f, 1e-4f) << "a horizontal turn only";
}

TEST(CarShooterCadence, DefaultValuesFireOnePairPerSecondInRange) {
  EnemyWorld world;
  SpawnLog bullets("Bullet");
  const Vec3 playerAt = world.player().transform().position();
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::ShootingCar), playerAt + Vec3(0, 0, 15), 180.0f);
  auto* shooter = car.GetComponent<CarShooter>();
  // The timings below rest on these defaults, so the test stops here if a template changes them.
  ASSERT_FLOAT_EQ(shooter->RateOfFire, 1.0f);
  ASSERT_FLOAT_EQ(shooter->AttackSpeed, 0.39f);
  shooter->Bullet = &bullets.prefab;
  const float start = Time::time();

  world.Step(3.5f);

  auto volleys = bullets.Volleys();
  // Pairs come at about 1, 2 and 3 s. Unlike the chasing enemies, this car does not fire on
  // arrival but after a full second in range, so 3.5 s hold three pairs and not four.
  ASSERT_EQ(volleys.size(), 3u);
  EXPECT_GE(volleys[0][0].time - start, 1.0f - kStep) << "the first pair after a second in range";
  EXPECT_LE(volleys[0][0].time - start, 1.0f + 3 * kStep);
  for (size_t i = 0; i < volleys.size(); ++i) {
    EXPECT_EQ(volleys[i].size(), 2u) << "both muzzles in the same step";
    if (i > 0) {
      EXPECT_NEAR(volleys[i][0].time - volleys[i - 1][0].time, 1.0f, 2 * kStep);
    }
  }
  EXPECT_FALSE(shooter->WheelsRolling) << "wheels stand while in range";

  world.MovePlayer(Vec3(170, 0, 170));
  world.Step(0.1f);
  EXPECT_TRUE(shooter->WheelsRolling) << "wheels spin again out of range";
  EXPECT_FALSE(shooter->InRange);
}

// The pair leaves toward the middle of the player's body, down at a vehicle
// lower than the gun, not level at the gun's own height (level shots flew
// over the low gun truck's roof).
TEST(CarShooterAim, ItsShotsLeaveTowardTheMiddleOfThePlayersBody) {
  EnemyWorld world;
  SpawnLog bullets("Bullet");
  const Vec3 playerAt = world.player().transform().position();
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::ShootingCar), playerAt + Vec3(0, 0, 8), 180.0f);
  car.GetComponent<CarShooter>()->Bullet = &bullets.prefab;
  // The first pair is due after about one second, so 1.5 s is enough to see it.
  ASSERT_TRUE(world.StepUntil([&] { return bullets.count() >= 2; }, 1.5f));
  const Vec3 centre = BodyCentre(world.player());
  const auto volleys = bullets.Volleys();
  for (const SpawnLog::Spawn& shot : volleys.front()) {
    Vec3 way = shot.rotation * vec3::forward;
    ASSERT_GT(shot.position.y - centre.y, 0.5f) << "the gun stands higher than the body's middle";
    // Where the shot's line passes the body: within its half height of the middle.
    Vec3 flat = centre - shot.position;
    flat.y = 0.0f;
    // This is how far to follow the shot's direction until it is level with the body's middle on
    // the ground plan. For a body 8 units away and a direction with horizontal length 0.993 and
    // height -0.12, it is about 8.06, and the shot has dropped by about 0.97 there.
    float run = Length(flat) / Length(Vec3(way.x, 0.0f, way.z));
    EXPECT_NEAR(shot.position.y + way.y * run, centre.y, 0.6f);
  }
}

TEST(CarShooterCadence, AnUnarmedLatchNeverFires) {
  EnemyWorld world;
  SpawnLog bullets("Bullet");
  const Vec3 playerAt = world.player().transform().position();
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::ShootingCar), playerAt + Vec3(0, 0, 15), 180.0f);
  auto* shooter = car.GetComponent<CarShooter>();
  shooter->Bullet = &bullets.prefab;
  // This member is a switch and not a number: while it is false the car holds its fire.
  shooter->FireRate = false;
  // The same span and distance as in the default-values test, where an armed car fires three
  // pairs.
  world.Step(3.5f);
  EXPECT_EQ(bullets.count(), 0);
}

}  // namespace
}  // namespace rb::test
