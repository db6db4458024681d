// Whom the chasing enemies follow, when they halt, and what their flags change.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/FlyingEnemyAI.h"
#include "enemies/GroundEnemyAI.h"
#include "enemies/MuscleCarAI.h"
#include "platform/animation/Animator.h"
#include "platform/kit/LookAt.h"
#include "platform/navigation/NavMeshAgent.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb::test {
namespace {

const Vec3 kEnemyAt(120, 0, 120);  // far from the bus: no zone is touched

// Creates a bare object with only a name and a position. That is enough for a follow target here,
// since the tests compare only its position and its active state.
GameObject& Decoy(const Vec3& at) {
  GameObject& go = CreateGameObject("Decoy");
  go.transform().SetPosition(at);
  return go;
}

// One chaser in one game mode. The mode goes into EnemyWorldOptions, where 1 means progression and
// any other value free mode.
struct FollowCase {
  const char* name;
  EnemyKind kind;
  int mode;
};

class ChaseTarget : public ::testing::TestWithParam<FollowCase> {};

// The player changes vehicles: the chaser heads for the new one in either
// mode. An inactive target holds a level-mode chaser on its last destination;
// free mode follows whatever the game manager reports.
TEST_P(ChaseTarget, FollowsThePlayerIntoItsNewVehicle) {
  const FollowCase& c = GetParam();
  EnemyWorld world(EnemyWorldOptions{c.mode});
  GameObject& enemy = world.Spawn(EnemyPrefab(c.kind), kEnemyAt);
  auto* agent = enemy.GetComponent<NavMeshAgent>();
  // The chaser must first have locked on to the bus. Without this check, a destination near the
  // truck further down would not prove a change of target.
  world.Step(0.2f);
  ASSERT_LT(FlatDistance(agent->destination(), world.player().transform().position()), 1.5f);

  // The truck stands well away from both the enemy and the bus, so a destination within 1.5 units
  // of it cannot be mistaken for either.
  GameObject& truck = Decoy(Vec3(-120, 0, 120));
  world.gm().activePlayer = truck;
  world.player().SetActive(false);
  world.Step(0.2f);
  EXPECT_LT(FlatDistance(agent->destination(), truck.transform().position()), 1.5f);

  // The truck is switched off and moved with no step in between, so the chaser can only ever see
  // the new position on an inactive target.
  truck.SetActive(false);
  truck.transform().SetPosition(Vec3(-120, 0, -120));
  world.Step(0.2f);
  // Only z differs between the two answers, 120 against -120. They lie 240 units apart, so the 1.5
  // tolerance tells a held destination from a followed one.
  Vec3 expected = c.mode == 1 ? Vec3(-120, 0, 120) : Vec3(-120, 0, -120);
  EXPECT_LT(FlatDistance(agent->destination(), expected), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Chasers, ChaseTarget,
                         ::testing::Values(FollowCase{"GroundRobotLevel", EnemyKind::GroundRobot, 1},
                                           FollowCase{"GroundRobotFree", EnemyKind::GroundRobot, 0},
                                           FollowCase{"FlyingEnemyLevel", EnemyKind::FlyingEnemy, 1},
                                           FollowCase{"FlyingEnemyFree", EnemyKind::FlyingEnemy, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs in mode 0, where the robots above go on following an inactive target. The car differs: it
// keeps its last destination in free mode too.
TEST(EnemyCarChase, FollowsThePlayerIntoItsNewVehicleAndHoldsWhileItIsInactive) {
  EnemyWorld world(EnemyWorldOptions{0});
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), kEnemyAt);
  auto* agent = car.GetComponent<NavMeshAgent>();
  world.Step(0.2f);
  GameObject& truck = Decoy(Vec3(-120, 0, 120));
  world.gm().activePlayer = truck;
  world.player().SetActive(false);
  world.Step(0.2f);
  EXPECT_LT(FlatDistance(agent->destination(), truck.transform().position()), 1.5f) << "the truck, not the bus";
  truck.SetActive(false);
  // The truck now stands at (-100, 0, -100), yet the check below expects its former place. A car
  // that still followed it would miss that by more than 200 units.
  truck.transform().SetPosition(Vec3(-100, 0, -100));
  world.Step(0.2f);
  EXPECT_LT(FlatDistance(agent->destination(), Vec3(-120, 0, 120)), 1.5f) << "no new destination while inactive";
}

// A car halted by the bus in its zone drives off after the new vehicle: a
// parked bus never leaves the zone, so no exit would ever release it.
TEST(EnemyCarChase, ASwitchOfVehiclesEndsTheHaltTheOldOneCaused) {
  EnemyWorld world;
  const Vec3 bus = world.player().transform().position();
  // The car starts 18 units along x from the bus and is turned to face it, which puts the bus
  // inside its attack zone from the start.
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), bus + Vec3(18, 0, 0), -90.0f);
  auto* ai = car.GetComponent<EnemyCarAI>();
  world.Step(0.5f);
  ASSERT_FALSE(ai->Navigator->enabled()) << "halted by the bus";
  GameObject& truck = Decoy(Vec3(-120, 0, 120));
  // The bus is neither moved nor switched off, so the change of activePlayer is the only thing
  // that can release the car.
  world.gm().activePlayer = truck;
  world.Step(0.3f);
  EXPECT_TRUE(ai->Navigator->enabled());
  EXPECT_LT(FlatDistance(ai->Navigator->destination(), truck.transform().position()), 1.5f);
}

// Checks both the stored target, by identity, and the point handed to navigation. Either one could
// go stale while the other is right.
TEST(MuscleCarChase, HeadsForTheCurrentActivePlayerEveryFrame) {
  EnemyWorld world;
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::MuscleCar), kEnemyAt);
  auto* ai = car.GetComponent<MuscleCarAI>();
  world.Step(0.2f);
  GameObject& decoy = Decoy(Vec3(-120, 0, 120));
  world.gm().activePlayer = decoy;
  world.Step(0.1f);
  EXPECT_EQ(ai->destination.get(), &decoy);
  EXPECT_LT(FlatDistance(ai->WayFinder->destination(), decoy.transform().position()), 1.5f);
}

// The two flags are the input; halts, fires and frontPartSwitches are what the zone is expected to
// do with them.
struct FlagCase {
  const char* name;
  bool towerGun;
  bool flyingCar;
  bool halts;
  bool fires;
  bool frontPartSwitches;
};

class EnemyCarFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(EnemyCarFlags, TheZoneHaltsFiresAndSwitchesTheFrontAsTheFlagsSay) {
  const FlagCase& c = GetParam();
  EnemyWorld world;
  SpawnLog missiles("Missile");
  const Vec3 bus = world.player().transform().position();
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), bus + Vec3(18, 0, 0), -90.0f);
  auto* ai = car.GetComponent<EnemyCarAI>();
  // Flags and missile are set between the spawn and the first step, so no frame runs with the
  // template's own values.
  ai->TowerGun = c.towerGun;
  ai->FlyingCar = c.flyingCar;
  ai->EnemyMissile = &missiles.prefab;
  Transform& front = ai->FrontWheelAnimator->transform();
  // The two lamps are found as children 0 and 1 of the front part, so reordering those children
  // breaks this lookup.
  auto lampTracks = [&](int i) { return front.GetChild(i)->gameObject().GetComponent<LookAt>()->enabled(); };

  world.Step(0.5f);
  EXPECT_EQ(!ai->Navigator->enabled(), c.halts);
  EXPECT_EQ(missiles.count() > 0, c.fires);
  EXPECT_EQ(!ai->FrontWheelAnimator->enabled(), c.frontPartSwitches);
  EXPECT_EQ(lampTracks(0) && lampTracks(1), c.frontPartSwitches);
  // A volley pulls the gun's trigger; no volley, no trigger.
  EXPECT_EQ(ai->GunAnimator->CountCalls(AnimatorCall::Kind::SetTrigger, "FireGun"), missiles.count());

  world.MovePlayer(Vec3(-150, 0, 150));  // out of the zone
  // These checks hold for all three cases. A car that never halted simply stays enabled, and one
  // that did must undo each change: navigator on, front animator on, neither lamp tracking.
  world.Step(0.2f);
  EXPECT_TRUE(ai->Navigator->enabled()) << "chasing again";
  EXPECT_TRUE(ai->FrontWheelAnimator->enabled());
  EXPECT_FALSE(lampTracks(0) || lampTracks(1));
}

// All three cases spawn the EnemyCar template, and the names describe only the flag settings.
// TowerGun turns off every zone reaction, while FlyingCar keeps the halt and the volley but leaves
// the front part alone.
INSTANTIATE_TEST_SUITE_P(Flags, EnemyCarFlags,
                         ::testing::Values(FlagCase{"Car", false, false, true, true, true},
                                           FlagCase{"FlyingCar", false, true, true, true, false},
                                           FlagCase{"GunPost", true, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlyingEnemyChase, KeepsMovingWhileItFires) {
  EnemyWorld world;
  SpawnLog missiles("Missile");
  const Vec3 bus = world.player().transform().position();
  // The drone starts 20 units from the bus and faces it, near enough to fire within the one second
  // stepped below.
  GameObject& drone = world.Spawn(EnemyPrefab(EnemyKind::FlyingEnemy), bus + Vec3(0, 0, 20), 180.0f);
  auto* ai = drone.GetComponent<FlyingEnemyAI>();
  ai->EnemyMissile = &missiles.prefab;
  const Vec3 start = drone.transform().position();
  world.Step(1.0f);
  EXPECT_GT(missiles.count(), 0);
  EXPECT_TRUE(ai->Navigator->enabled());
  // Measured on the ground plane, so a change of height alone would not count as movement.
  EXPECT_GT(FlatDistance(drone.transform().position(), start), 2.0f);
}

}  // namespace
}  // namespace rb::test
