// The arena scene, headless: the enemies hunt the player's bus over the
// navigation mesh, their missiles reach the game manager, and a tower's zone
// is deadly.

#include <gtest/gtest.h>

#include "enemies/CarShooter.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/FlyingEnemyAI.h"
#include "enemies/GroundEnemyAI.h"
#include "enemies/MuscleCarAI.h"
#include "enemies/TowerGun.h"
#include "missions/GameManager.h"
#include "missions/MissionScene.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "scenes/grounds/EnemyArena.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "vehicles/FlyingBusFunctions.h"

namespace rb::test {
namespace {

// Builds the enemy arena in an engine without a window and steps game time by hand, so fights
// lasting minutes of game time can be checked frame by frame. Load stores the mode and level
// first, builds the scene and takes a short step; the helpers that reach the game manager and the
// player dereference what they find, so they need a successful Load before them. Tests then steer
// through script input or place the player directly, step, and read the public state of enemies
// and manager. The stores are declared before the engine, so they are created first and outlive
// it.
class Arena : public ::testing::Test {
 protected:
  // The settings must be written before the scene loads, because they decide what gets built: mode
  // 1 is progression, mode 0 is free mode, and progression with level 0 ends in an error text.
  void Load(int mode, int level = 7) {
    Prefs::SetInt("SelectedMode", mode);
    Prefs::SetInt("CurrentLevel", level);
    engine.scenes().LoadImmediately("EnemyArena", BuildEnemyArena);
    engine.Step(0.1f);
  }
  GameManager& gm() { return *GameManager::instance; }
  GameObject& player() { return *engine.activeScene()->Find(arena::kPlayer); }
  // The axes hold their values over the following steps until the next call changes them.
  void Drive(float vertical, float horizontal) {
    engine.input().SetAxis(InputSource::Script, "Vertical", vertical);
    engine.input().SetAxis(InputSource::Script, "Horizontal", horizontal);
  }
  template <class T>
  T* First() {
    auto all = engine.activeScene()->FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }

  FreshStores stores;
  Engine engine;
};

TEST_F(Arena, HoldsOneOfEveryEnemyOnANavigationMeshAndStartsAtOnce) {
  Load(1);
  Scene& scene = *engine.activeScene();
  EXPECT_TRUE(scene.System<NavigationWorld>().hasNavMesh());
  EXPECT_TRUE(gm().playing()) << "no start screen to press";
  EXPECT_TRUE(player().CompareTag("Player"));
  EXPECT_EQ(scene.FindObjectsOfType<EnemyCarAI>().size(), 3u) << "car, flying car, gun post";
  EXPECT_EQ(scene.FindObjectsOfType<GroundEnemyAI>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<FlyingEnemyAI>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<MuscleCarAI>().size(), 2u) << "muscle car and shooting car";
  EXPECT_EQ(scene.FindObjectsOfType<CarShooter>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<EnemyRobotShooter>().size(), 1u);
  EXPECT_EQ(scene.FindObjectsOfType<TowerGun>().size(), 2u) << "gun post and gun tower";
  EXPECT_EQ(scene.FindObjectsOfType<TrafficVehicleDriver>().size(), 1u);
  // One enemy can carry several of the components counted above, so the counts do not simply add
  // up. Three with EnemyCarAI, one ground, one flying, two with MuscleCarAI and the separate gun
  // tower make eight; the gun post is already among the first three.
  EXPECT_EQ(gm().TotalEnemies, 8);
  for (NavMeshAgent* agent : scene.FindObjectsOfType<NavMeshAgent>()) EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(Arena, ThePlayerIsTheBusAndAScriptDrivesIt) {
  Load(1);
  EXPECT_NE(player().GetComponent<FlyingBusFunctions>(), nullptr) << "the game's own bus, not a stand-in";
  EXPECT_NE(engine.activeScene()->Find("BusControls"), nullptr) << "with its on-screen controls";
  const Vec3 start = player().transform().position();
  // Up the yard towards the barrier, then a turn short of it.
  Drive(1.0f, 0.0f);
  engine.Step(2.0f);
  EXPECT_GT(player().transform().position().z - start.z, 8.0f);
  Drive(0.6f, 1.0f);
  const float heading = player().transform().eulerAngles().y;
  engine.Step(1.5f);
  // DeltaAngle takes the short way round, so a turn through north still counts properly: from 350
  // to 30 degrees is 40, not -320.
  EXPECT_GT(DeltaAngle(heading, player().transform().eulerAngles().y), 30.0f);
}

TEST_F(Arena, ChasersComeRoundTheBarrierHaltInTheirZoneAndHitTheBus) {
  Load(1);
  EnemyCarAI* car = nullptr;
  // Three enemies share this component, so the gun post and the flying car are filtered out to
  // leave the plain car.
  for (EnemyCarAI* c : engine.activeScene()->FindObjectsOfType<EnemyCarAI>())
    if (!c->TowerGun && !c->FlyingCar) car = c;
  ASSERT_NE(car, nullptr);
  // Parked with the brakes on: the muscle car would otherwise shove it about.
  player().GetComponent<Rigidbody>()->SetIsKinematic(true);
  const float before = Distance(car->transform().position(), player().transform().position());
  const float health = gm().PlayerHealth;
  bool halted = false;
  // Allows at most 25 seconds of game time in 60 Hz frames. The car switches its navigation agent
  // off when it halts, and that is the signal the loop waits for.
  for (int frame = 0; frame < 60 * 25 && !halted; ++frame) {
    engine.Step(1.0f / 60.0f);
    halted = !car->Navigator->enabled();
  }
  ASSERT_TRUE(halted) << "the car reached its zone";
  EXPECT_LT(Distance(car->transform().position(), player().transform().position()), before * 0.5f);
  // The health to beat was read before the chase, so a missile that hit during the approach counts
  // too. The check comes before each step and the wait ends after five seconds.
  ASSERT_TRUE([&] {
    for (int frame = 0; frame < 60 * 5; ++frame) {
      if (gm().PlayerHealth < health) return true;
      engine.Step(1.0f / 60.0f);
    }
    return false;
  }()) << "missiles lowered the game manager's health";
}

TEST_F(Arena, ParkingInAGunTowersZoneLosesTheBus) {
  Load(1);
  TowerGun* tower = nullptr;
  // The gun post has a TowerGun as well, but its root also carries EnemyCarAI; the tower wanted
  // here is the one without it.
  for (TowerGun* t : engine.activeScene()->FindObjectsOfType<TowerGun>())
    if (!t->transform().root().gameObject().GetComponent<EnemyCarAI>()) tower = t;
  ASSERT_NE(tower, nullptr);
  Vec3 at = tower->transform().position();
  player().transform().SetPosition(Vec3(at.x - 22.0f, 0.0f, at.z));
  // Parked with the brakes on, with the arena's whole health budget.
  player().GetComponent<Rigidbody>()->SetIsKinematic(true);
  bool lost = false, towerFired = false;
  for (int frame = 0; frame < 60 * 240 && !lost; ++frame) {
    engine.Step(1.0f / 60.0f);
    lost = gm().gameOver;
    // The flag turns true again once the gun has reloaded, so a single false seen in any frame is
    // remembered.
    towerFired = towerFired || !tower->FireReady;
  }
  ASSERT_TRUE(lost);
  EXPECT_TRUE(towerFired);
  EXPECT_EQ(gm().LoseReasonText->text, "Bus Damaged!");
  EXPECT_TRUE(gm().LoseScreen->activeSelf());
  // Losing stops game time, so nothing that depends on scaled time moves behind the lose screen.
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(Arena, FreeModePlaysTooAndKillsPayAsFreeModeDoes) {
  Load(0);
  EXPECT_EQ(gm().ActiveLevel, nullptr);
  EXPECT_EQ(gm().Enemies, FreeModeEnemyVariants()) << "the arena draws what free mode draws";
  EnemyVehicleHealth* target = nullptr;
  for (auto* h : engine.activeScene()->FindObjectsOfType<EnemyVehicleHealth>())
    if (h->gameObject().CompareTag("Enemy")) target = h;
  ASSERT_NE(target, nullptr);
  // The damage is far beyond any health expected here, and no step follows, so the kill has to be
  // counted within this call.
  target->ReduceEnemyHealth(1e6f);
  EXPECT_EQ(gm().EnemyKillCount, 1);
}

// Twenty seconds of the arena with the bus parked at its start firing its
// guns as the enemies come for it: the player's health, the kills, and where
// every enemy ended up with what health.
std::vector<float> PlayArena(uint64_t seed) {
  // Each replay has its own stores and engine, so the second fight inherits nothing from the first
  // except the seed passed in.
  FreshStores stores;
  Engine engine(Engine::Options{seed});
  Prefs::SetInt("SelectedMode", 1);
  Prefs::SetInt("CurrentLevel", 1);
  engine.scenes().LoadImmediately("EnemyArena", BuildEnemyArena);
  engine.input().SetButton(InputSource::Script, "FireMachineGuns", true);
  engine.Step(20.0f);
  // The order matters to the caller: health is at index 0 and kills at index 1. Four numbers
  // follow for each enemy health component still in the scene, so two such components give a list
  // of ten.
  std::vector<float> out{GameManager::instance->PlayerHealth, static_cast<float>(GameManager::instance->MissionKills)};
  for (auto* h : engine.activeScene()->FindObjectsOfType<EnemyVehicleHealth>()) {
    Vec3 p = h->transform().position();
    out.insert(out.end(), {p.x, p.y, p.z, h->EnemyHealth});
  }
  engine.scenes().UnloadAll();
  return out;
}

TEST(ArenaReplay, TheSameSeedAndInputPlayTheSameFight) {
  std::vector<float> first = PlayArena(11);
  std::vector<float> second = PlayArena(11);
  ASSERT_GT(first.size(), 1u);
  EXPECT_GT(first[1], 0.0f) << "the bus's guns destroyed something";
  // The floats are compared exactly, without tolerance, so any drift in position, health or enemy
  // order between the two runs fails.
  EXPECT_EQ(first, second);
}

TEST_F(Arena, ProgressionWithoutAStoredLevelSaysSoInsteadOfStarting) {
  Load(1, 0);
  // No manager exists in this case, so the pointer itself is checked; gm() would dereference null.
  EXPECT_EQ(GameManager::instance, nullptr);
  GameObject* message = engine.activeScene()->Find("ArenaErrorText");
  ASSERT_NE(message, nullptr);
  const std::string& text = message->GetComponent<Text>()->text;
  EXPECT_NE(text.find("\"CurrentLevel\" is 0"), std::string::npos) << text;
  EXPECT_NE(text.find("--level N"), std::string::npos) << text;
}

}  // namespace
}  // namespace rb::test
