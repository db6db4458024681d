// Every registered enemy template builds into a working enemy: tagged, with a
// health component and its bar, an attack zone where the kind fires, and the
// registry of the missions serving it by name.

#include <gtest/gtest.h>

#include <set>

#include "EnemyTestWorld.h"
#include "enemies/CarShooter.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/FlyingEnemyAI.h"
#include "enemies/GroundEnemyAI.h"
#include "enemies/MuscleCarAI.h"
#include "enemies/TowerGun.h"
#include "enemies/WalkingRobotHealth.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/EnemyTemplates.h"

namespace rb::test {
namespace {

class EveryTemplate : public ::testing::TestWithParam<EnemyVariant> {};

TEST_P(EveryTemplate, BuildsATaggedEnemyWithHealthBarAndZone) {
  const EnemyVariant& v = GetParam();
  // The expected numbers come from the same tuning lookup with the kind taken into account, so the
  // test holds no table of its own to keep in step.
  const EnemyTuning t = ResolvedTuning(v.kind, v.tuning);
  EnemyWorld world;
  // The addresses are compared, not the contents: looking up by name and by variant must lead to
  // one shared prefab.
  ASSERT_EQ(EnemyTemplate(v.name), &EnemyPrefab(v)) << "served under its name";
  GameObject& enemy = world.Spawn(EnemyPrefab(v), Vec3(100, 0, 100));
  world.Step(0.2f);

  EXPECT_TRUE(enemy.CompareTag("Enemy"));
  // The muscle car is the one kind that must have no attack zone.
  bool zoneExpected = v.kind != EnemyKind::MuscleCar;
  // The robot has its own health component and a sphere for its zone, while the other kinds share
  // the vehicle health component, which holds a reference to the zone's collider.
  if (v.kind == EnemyKind::WalkingRobot) {
    auto* health = enemy.GetComponent<WalkingRobotHealth>();
    // Stops here if the component is missing, since the next lines read through the pointer.
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->enemyHealth, t.health);
    EXPECT_FLOAT_EQ(health->healthSlider->maxValue, t.health);
    EXPECT_NE(health->mainCanvas->GetComponent<Canvas>(), nullptr);
    auto* zone = enemy.GetComponent<SphereCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger());
    EXPECT_GT(zone->radius(), 30.0f) << "notices the player before it is in range";
  } else {
    auto* health = enemy.GetComponent<EnemyVehicleHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_FLOAT_EQ(health->EnemyHealth, t.health);
    EXPECT_FLOAT_EQ(health->HealthSlider->maxValue, t.health);
    EXPECT_EQ(health->HealthCanvas->GetComponent<Canvas>()->renderMode, CanvasMode::WorldSpace);
    EXPECT_GE(health->HealthCanvas->transform().childCount(), 2) << "bar and reticle";
    EXPECT_NE(health->DestructionObject.get(), nullptr);
    EXPECT_NE(health->BodyCollider.get(), nullptr);
    // Compared both ways, so a muscle car that gained a zone fails just as a car that lost one
    // does.
    EXPECT_EQ(static_cast<bool>(health->TriggerCollider), zoneExpected);
    if (health->TriggerCollider) {
      EXPECT_TRUE(health->TriggerCollider->isTrigger());
      Vec3 lo, hi;
      // World bounds include the object's scale and position. The enemy stands at height 0, so the
      // zone's lowest point can be held against the ground.
      health->TriggerCollider->GetWorldBounds(lo, hi);
      EXPECT_GT(hi.x - lo.x, 30.0f) << "a zone the weapon can reach across";
      EXPECT_LT(hi.x - lo.x, 140.0f);
      EXPECT_LE(lo.y, 0.5f) << "reaches down to a vehicle on the ground";
    }
  }
  if (auto* agent = enemy.GetComponent<NavMeshAgent>()) {
    EXPECT_TRUE(agent->isOnNavMesh());
    // The robot is left out because its brain switches the agent between patrol and run speeds.
    if (v.kind != EnemyKind::WalkingRobot) {
      EXPECT_FLOAT_EQ(agent->speed, t.speed);
    }
  }
  // The kind's brain carries the tuned fire rate.
  if (auto* car = enemy.GetComponent<EnemyCarAI>(); car && !car->TowerGun) {
    EXPECT_FLOAT_EQ(car->EnemyMissileFireRate, t.fireRate);
  }
  // Each component found adds its rate, and each rate must match the tuning. An enemy with a tower
  // gun is covered here through its child object, as the check above passes over cars that have
  // one.
  std::vector<float> rates;
  if (auto* robot = enemy.GetComponent<GroundEnemyAI>()) rates.push_back(robot->EnemyMissileFireRate);
  if (auto* drone = enemy.GetComponent<FlyingEnemyAI>()) rates.push_back(drone->EnemyMissileFireRate);
  if (auto* gun = enemy.GetComponentInChildren<TowerGun>()) rates.push_back(gun->RateOfFire);
  if (auto* shooter = enemy.GetComponent<CarShooter>()) rates.push_back(shooter->RateOfFire);
  for (float rate : rates) EXPECT_FLOAT_EQ(rate, t.fireRate);
}

// The cases are taken from the variant list itself, so a newly registered template is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(Templates, EveryTemplate, ::testing::ValuesIn(EnemyVariants()),
                         [](const auto& info) { return info.param.name; });

TEST(EnemyTemplates, EveryKindNameOfTheLevelsServesItsRealTemplate) {
  for (const std::string& name : EnemyTemplateNames()) {
    const Prefab* prefab = EnemyTemplate(name);
    ASSERT_NE(prefab, nullptr) << name;
    EXPECT_EQ(prefab->name, name);
  }
  // An unknown name gives null, not a fallback template.
  EXPECT_EQ(EnemyTemplate("Dragon"), nullptr);
  std::vector<const Prefab*> variants = FreeModeEnemyVariants();
  EXPECT_GE(variants.size(), 14u);
  // A set drops repeats, so equal sizes mean that no prefab is listed twice and none gets a double
  // chance in the draw.
  std::set<const Prefab*> distinct(variants.begin(), variants.end());
  EXPECT_EQ(distinct.size(), variants.size());
  // Walking robots must be absent from the free mode list, and each other variant must appear in
  // it once.
  for (const EnemyVariant& v : EnemyVariants())
    EXPECT_EQ(distinct.count(&EnemyPrefab(v)), v.kind == EnemyKind::WalkingRobot ? 0u : 1u)
        << v.name << ": free mode draws every variant whose death counts";
}

}  // namespace
}  // namespace rb::test
