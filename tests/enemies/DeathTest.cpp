// Damage, death and kill counting of both health components, and traffic
// vehicles turning into wrecks.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "missions/LevelStats.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/MeshExploder.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb::test {
namespace {

const Vec3 kFarAway(120.0f, 0.0f, 120.0f);  // well clear of the player

// Hides which of the two health components an enemy carries. An enemy without EnemyVehicleHealth
// must have WalkingRobotHealth, since that pointer is used unchecked.
void Damage(GameObject& enemy, float amount) {
  if (auto* car = enemy.GetComponent<EnemyVehicleHealth>())
    car->ReduceEnemyHealth(amount);
  else
    enemy.GetComponent<WalkingRobotHealth>()->ReduceEnemyHealth(amount);
}

// Reads the flag from the live object, so call it before a dead enemy is removed. Traffic vehicles
// vanish within the killing call and cannot be asked.
bool IsDead(GameObject& enemy) {
  if (auto* car = enemy.GetComponent<EnemyVehicleHealth>()) return car->Dead;
  return enemy.GetComponent<WalkingRobotHealth>()->dead;
}

// The field health is the starting value and damage the total dealt, which the test splits into
// two equal hits.
struct DamageCase {
  const char* name;
  EnemyKind kind;
  float health;
  float damage;
  bool dies;
};

class DamageToZero : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageToZero, KillsAtZeroOrBelowAndNotBefore) {
  const DamageCase& c = GetParam();
  EnemyWorld world;
  GameObject& enemy = world.Spawn(EnemyPrefab(EnemyVariant{c.name, c.kind, {c.health}}), kFarAway);
  world.Step(0.1f);
  // Two hits show that damage adds up. For 150 health and 149.5 damage each hit takes 74.75,
  // leaving 0.5 and a living car. With 400 the first hit of 200 already kills, and the second
  // lands on a dead enemy.
  Damage(enemy, c.damage * 0.5f);
  Damage(enemy, c.damage * 0.5f);
  EXPECT_EQ(IsDead(enemy), c.dies);
}

// The pairs sit on both sides of the limit: exactly zero must kill, while a remainder of 0.5 or
// about 0.1 must not.
INSTANTIATE_TEST_SUITE_P(Health, DamageToZero,
                         ::testing::Values(DamageCase{"CarExactlyZero", EnemyKind::EnemyCar, 150, 150, true},
                                           DamageCase{"CarRemainder", EnemyKind::EnemyCar, 150, 149.5f, false},
                                           DamageCase{"CarOverkill", EnemyKind::EnemyCar, 150, 400, true},
                                           DamageCase{"TowerExactlyZero", EnemyKind::GunTower, 350, 350, true},
                                           DamageCase{"RobotExactlyZero", EnemyKind::WalkingRobot, 100, 100, true},
                                           DamageCase{"RobotRemainder", EnemyKind::WalkingRobot, 100, 99.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarDeath, ShattersStopsAndCountsOnceThenGoes) {
  EnemyWorld world;
  SpawnLog blasts("Blast");
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), kFarAway);
  auto* health = car.GetComponent<EnemyVehicleHealth>();
  // The counting template replaces the real explosion, so the number and place of the blasts can
  // be read from the log.
  health->BlastObject = &blasts.prefab;
  world.Step(0.1f);
  // The Ref turns false once the car is destroyed, which lets the wait below detect removal
  // without touching a dead object.
  Ref<GameObject> alive(car);
  // Fetched before the hit because the test needs the same cabin object afterwards, to see that it
  // was switched off.
  GameObject* cabin = health->DestructionObject.get();
  const float start = Time::time();

  health->ReduceEnemyHealth(1000.0f);
  // The first hit takes 150 to -850. If the dead car still took damage, this one would bring it to
  // -900 and could set off a second blast or count.
  health->ReduceEnemyHealth(50.0f);  // a second projectile still in flight

  EXPECT_FLOAT_EQ(health->EnemyHealth, -850.0f) << "the hit after death changed nothing";
  EXPECT_EQ(blasts.count(), 1);
  EXPECT_EQ(world.gm().MissionKills, 1);
  EXPECT_EQ(world.gm().ActiveLevel->enemyKillCount(), 1);
  EXPECT_FALSE(health->HealthCanvas->activeSelf());
  EXPECT_FALSE(health->TriggerCollider->enabled());
  EXPECT_FALSE(health->BodyCollider->enabled());
  EXPECT_FALSE(car.GetComponent<EnemyCarAI>()->enabled());
  EXPECT_EQ(health->EnemyBodyMesh->sharedMaterial(), health->DestroyedMaterial);
  EXPECT_FALSE(cabin->activeSelf()) << "the cabin was shattered";
  EXPECT_FALSE(world.scene().FindObjectsOfType<MeshFragment>().empty());
  // Only the height is compared here; the gun post test below checks the whole position.
  EXPECT_NEAR(blasts.spawns[0].position.y, health->BlastLocation->transform().position().y, 1e-3f);

  ASSERT_TRUE(world.StepUntil([&] { return !alive; }, 3.0f));
  // Time runs from the killing hit, as no step lies between reading start and dealing the damage.
  // The kill count is read again afterwards, since the removal must not add a second one.
  EXPECT_NEAR(Time::time() - start, 2.5f, 0.05f);
  EXPECT_EQ(world.gm().MissionKills, 1);
}

TEST(CarDeath, AGunPostExplodesAtItsOwnPosition) {
  EnemyWorld world;
  SpawnLog blasts("Blast");
  GameObject& post = world.Spawn(EnemyPrefab(EnemyKind::GunPost), kFarAway);
  auto* health = post.GetComponent<EnemyVehicleHealth>();
  health->BlastObject = &blasts.prefab;
  world.Step(0.1f);
  // Dealing exactly the current health brings it to zero whatever value the template starts with.
  health->ReduceEnemyHealth(health->EnemyHealth);
  ASSERT_EQ(blasts.count(), 1);
  EXPECT_LT(Distance(blasts.spawns[0].position, post.transform().position()), 1e-3f);
}

TEST(TrafficVehicle, BecomesAWreckAndCountsNothing) {
  EnemyWorld world;
  GameObject& car = world.Spawn(TrafficCarPrefab(), kFarAway, 30.0f);
  world.Step(0.1f);
  Ref<GameObject> alive(car);
  // Saved before the hit, because the car no longer exists afterwards and its transform must not
  // be read.
  const Vec3 at = car.transform().position();
  car.GetComponent<EnemyVehicleHealth>()->ReduceEnemyHealth(60.0f);

  EXPECT_FALSE(alive) << "removed at once";
  GameObject* wreck = world.scene().Find("TrafficWreck");
  ASSERT_NE(wreck, nullptr);
  EXPECT_LT(Distance(wreck->transform().position(), at), 1e-3f);
  // Half a second more gives a delayed kill count or explosion the chance to show up before the
  // checks below.
  world.Step(0.5f);
  EXPECT_EQ(world.gm().MissionKills, 0);
  EXPECT_EQ(world.gm().ActiveLevel->enemyKillCount(), 0);
  EXPECT_EQ(world.scene().Find("Blast"), nullptr) << "no explosion";
}

TEST(RobotDeath, StopsAtOnceLingersThreeSecondsAndCountsNothing) {
  EnemyWorld world;
  SpawnLog blasts("Blast");
  GameObject& robot = world.Spawn(EnemyPrefab(EnemyKind::WalkingRobot), kFarAway);
  auto* health = robot.GetComponent<WalkingRobotHealth>();
  health->blast = &blasts.prefab;
  world.Step(0.1f);
  Ref<GameObject> alive(robot);
  Animator& animator = *robot.GetComponent<Animator>();
  const float start = Time::time();

  health->ReduceEnemyHealth(100.0f);
  // The first hit takes 100 to exactly 0. The second must leave it there instead of at -100, with
  // still one blast and one Dead trigger.
  health->ReduceEnemyHealth(100.0f);

  EXPECT_FLOAT_EQ(health->enemyHealth, 0.0f);
  EXPECT_EQ(blasts.count(), 1);
  EXPECT_FALSE(health->mainCanvas->activeSelf());
  EXPECT_FALSE(animator.GetBool("Shoot"));
  EXPECT_EQ(animator.CountCalls(AnimatorCall::Kind::SetTrigger, "Dead"), 1);
  EXPECT_FALSE(robot.GetComponent<EnemyRobotMover>()->enabled());
  EXPECT_FALSE(robot.GetComponent<NavMeshAgent>()->enabled());
  // The trigger is recorded at once, but the animator needs some steps to reach the Dead state, so
  // the state is checked only now.
  world.Step(0.5f);
  EXPECT_TRUE(animator.IsInState("Dead"));

  // Half a second has passed already, so this wait ends at 2.5 s at the latest. The robot stays
  // until 3 s, which keeps the component lookup in the condition valid.
  ASSERT_TRUE(world.StepUntil([&] { return !robot.GetComponent<SphereCollider>()->enabled(); }, 2.0f));
  EXPECT_NEAR(Time::time() - start, 2.0f, 0.05f) << "the detection zone goes after 2 s";
  ASSERT_TRUE(world.StepUntil([&] { return !alive; }, 1.5f));
  EXPECT_NEAR(Time::time() - start, 3.0f, 0.05f) << "the body after 3 s";
  EXPECT_EQ(world.gm().MissionKills, 0);
  EXPECT_EQ(world.gm().ActiveLevel->enemyKillCount(), 0);
}

struct CountCase {
  const char* name;
  int mode;
};

class KillCounting : public ::testing::TestWithParam<CountCase> {};

TEST_P(KillCounting, ACountedDeathReportsToTheModesCounter) {
  EnemyWorld world(EnemyWorldOptions{GetParam().mode});
  GameManager& gm = world.gm();
  // Cash is compared with its value before the kill, so the check does not depend on what a new
  // game starts with.
  const int cash = gm.PlayerCash;
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::MuscleCar), kFarAway);
  GameObject& robot = world.Spawn(EnemyPrefab(EnemyKind::WalkingRobot), kFarAway + Vec3(10, 0, 0));
  // Both enemies run one short step before they are hit, and another follows the hits so that the
  // counters and the text can settle.
  world.Step(0.1f);
  Damage(robot, 1000.0f);  // a robot's death counts in neither mode
  Damage(car, 1000.0f);
  world.Step(0.1f);

  EXPECT_EQ(gm.MissionKills, 1);
  if (GetParam().mode == 1) {
    EXPECT_EQ(gm.ActiveLevel->enemyKillCount(), 1);
    // The test level starts with 3 enemies, and the car's death leaves 3 - 1 = 2. If the robot had
    // counted as well, this would be 1.
    EXPECT_EQ(gm.TotalEnemies, 2);
    EXPECT_EQ(gm.EnemiesLeftText->text, "2");
    EXPECT_EQ(gm.EnemyKillCount, 0);
  } else {
    // Free mode has no level object, so the kill goes to the manager's own counter and pays 500 in
    // cash.
    EXPECT_EQ(gm.ActiveLevel, nullptr);
    EXPECT_EQ(gm.EnemyKillCount, 1);
    EXPECT_EQ(gm.PlayerCash, cash + 500);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, KillCounting, ::testing::Values(CountCase{"Progression", 1}, CountCase{"FreeMode", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Health has no upper limit but the bar has: 150 + 100 gives 250 with the bar at its maximum. The
// next 200 leave 50, so the extra health was real; from 150 the same hit would have killed.
TEST(CarHealth, NegativeDamageHealsBeyondTheStartAndTheBarStaysInRange) {
  EnemyWorld world;
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), kFarAway);
  world.Step(0.1f);
  auto* health = car.GetComponent<EnemyVehicleHealth>();
  health->ReduceEnemyHealth(-100.0f);
  EXPECT_FLOAT_EQ(health->EnemyHealth, 250.0f);
  EXPECT_FLOAT_EQ(health->HealthSlider->value(), health->HealthSlider->maxValue);
  health->ReduceEnemyHealth(200.0f);
  EXPECT_FALSE(health->Dead);
  EXPECT_FLOAT_EQ(health->HealthSlider->value(), 50.0f);
}

TEST(CarHealth, TheReticleIsHealthCanvasChildOne) {
  EnemyWorld world;
  GameObject& car = world.Spawn(EnemyPrefab(EnemyKind::EnemyCar), kFarAway);
  world.Step(0.1f);
  auto* health = car.GetComponent<EnemyVehicleHealth>();
  // The reticle is found by its place among the canvas children, so inserting another child before
  // it breaks this test.
  GameObject& reticle = health->HealthCanvas->transform().GetChild(1)->gameObject();
  EXPECT_FALSE(reticle.activeSelf());
  health->ShowAimingReticle();
  EXPECT_TRUE(reticle.activeSelf());
  health->HideAimingReticle();
  EXPECT_FALSE(reticle.activeSelf());
}

struct BlastSoundCase {
  const char* name;
  EnemyKind kind;
  int sfx;
  bool heard;
};

class BlastSound : public ::testing::TestWithParam<BlastSoundCase> {};

TEST_P(BlastSound, EnemiesBangOnlyWithSoundEffectsOn) {
  const BlastSoundCase& c = GetParam();
  EnemyWorld world;
  // Stored before the spawn, so the enemy has the setting from its first frame.
  Prefs::SetInt("SFXPlayerActive", c.sfx);
  GameObject& enemy = world.Spawn(EnemyPrefab(c.kind), kFarAway);
  // 44100 samples at 44100 per second make a clip of one second. It is handed to whichever health
  // component the enemy has.
  auto bang = std::make_shared<AudioClip>("Bang", std::vector<float>(44100, 0.1f), 44100);
  if (auto* car = enemy.GetComponent<EnemyVehicleHealth>())
    car->BlastSound = bang;
  else
    enemy.GetComponent<WalkingRobotHealth>()->BlastSound = bang;
  world.Step(0.1f);
  Damage(enemy, 1e6f);
  // Read straight after the hit with no step between, while the enemy still exists and the clip
  // cannot have run out.
  const auto& voices = enemy.GetComponent<AudioSource>()->voices();
  // This must stop the test on a wrong count, because the checks below index the first voice.
  ASSERT_EQ(voices.size(), c.heard ? 1u : 0u);
  if (!c.heard) return;
  EXPECT_FLOAT_EQ(enemy.GetComponent<AudioSource>()->volume, 0.7f);
  if (c.kind == EnemyKind::WalkingRobot) {
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.2f) << "a robot's blast always plays at 1.2";
  } else {
    // A vehicle's pitch may vary, so only its range is tested, unlike the robot's fixed value.
    EXPECT_GE(voices[0].pitch, 0.8f);
    EXPECT_LE(voices[0].pitch, 1.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, BlastSound,
                         ::testing::Values(BlastSoundCase{"CarSoundOff", EnemyKind::EnemyCar, 0, false},
                                           BlastSoundCase{"CarSoundOn", EnemyKind::EnemyCar, 1, true},
                                           BlastSoundCase{"RobotSoundOff", EnemyKind::WalkingRobot, 0, false},
                                           BlastSoundCase{"RobotSoundOn", EnemyKind::WalkingRobot, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb::test
