// The bus against enemies on the ground: the handle gun fires at the spot
// tapped on a car below the roof, and the walking robots can be brought down
// by rounds and taps, while their own shots reach the bus from where they
// stop to shoot.

#include <gtest/gtest.h>

#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "missions/MissionScene.h"
#include "platform/physics/BodyCentre.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/LevelFile.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "support/ShippedGamePlay.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const Vec3 kBus(0.0f, 0.5f, -240.0f);  // on the road, facing north up it

// The bus alone on its road; the test puts its enemy where it wants it.
struct Road {
  Road() {
    engine.input().SetScreenSize(Vec2(1280.0f, 720.0f));
    StageDefinition waiting;
    waiting.kind = StageKind::Trigger;
    waiting.trigger = "VehiclesSwitcher";  // far off: the stage never ends here
    waiting.volume = Box{Vec3(0.0f, 3.0f, 200.0f), Vec3(6.0f)};
    LoadTestLevel(engine, TestLevel(Pose{kBus, Vec3(0.0f)}, 5000, {waiting}));
    PressStartOk(engine);
    engine.Step(1.0f, kFrame);  // settled, the launchers ready
  }
  GameManager& gm() const { return *GameManager::instance; }
  GameObject& Spawn(EnemyKind kind, Vec3 at) { return Instantiate(EnemyPrefab(kind), at, Euler(0.0f, 180.0f, 0.0f)); }
  void Tap(const Vec3& world) {
    Vec3 at = Camera::main()->WorldToScreenPoint(world);
    engine.input().PointerDown(0, Vec2(at.x, at.y));
    engine.Step(kFrame, kFrame);
    engine.input().PointerUp(0, Vec2(at.x, at.y));
    engine.Step(kFrame, kFrame);
  }

  FreshStores stores;
  Engine engine;
};

// A tap on a car in front: the gunner turns to it and tips his gun down onto
// the spot tapped, and the gun's rounds strike the car (the tap's own 10
// health aside), where a gun held level fired over its roof.
TEST(GroundTargets, TheHandleGunFiresAtTheSpotTappedOnACarBelowIt) {
  Road r;
  GameObject& car = r.Spawn(EnemyKind::EnemyCar, kBus + Vec3(3.0f, 0.0f, 16.0f));
  auto* health = car.GetComponent<EnemyVehicleHealth>();
  r.engine.Step(0.2f, kFrame);
  float before = health->EnemyHealth;
  Vec3 aim = BodyCentre(car);
  r.Tap(aim);
  GameObject& gun = *r.engine.activeScene()->Find("BusPlayer/Body/Gunner/HandleMachineGun");
  Vec3 to = Normalized(aim - gun.transform().position());
  EXPECT_GT(Dot(gun.transform().forward(), to), 0.98f) << "the gun points at the car";
  EXPECT_LT(gun.transform().forward().y, -0.05f) << "down onto it, not level";
  r.engine.Step(0.5f, kFrame);
  EXPECT_LT(health->EnemyHealth, before - 10.0f) << "its rounds struck the car too";
}

// A walking robot is worn down by the bus's guns and by taps, and its own
// shots reach the bus from where it stops to shoot.
TEST(GroundTargets, WalkingRobotsFallToRoundsAndTapsAndTheirShotsReachTheBus) {
  Road r;
  GameObject& robot = r.Spawn(EnemyKind::WalkingRobot, kBus + Vec3(0.0f, 0.0f, 27.0f));
  auto* health = robot.GetComponent<WalkingRobotHealth>();
  Ref<WalkingRobotHealth> alive(*health);
  // It sees the bus, halts inside 30 units and fires for a while.
  r.engine.Step(4.0f, kFrame);
  EXPECT_LT(r.gm().PlayerHealth, 5000.0f) << "its shots reach the bus";
  // The bus's guns: a few of their rounds strike its thin frame.
  float before = health->enemyHealth;
  r.engine.input().SetButton(InputSource::Script, "FireMachineGuns", true);
  r.engine.input().SetButton(InputSource::Script, "FireHandleGun", true);
  r.engine.Step(1.5f, kFrame);
  r.engine.input().SetButton(InputSource::Script, "FireMachineGuns", false);
  r.engine.input().SetButton(InputSource::Script, "FireHandleGun", false);
  ASSERT_TRUE(alive);
  EXPECT_LT(health->enemyHealth, before) << "rounds hurt it";
  // Taps finish it.
  before = health->enemyHealth;
  r.Tap(BodyCentre(robot));
  EXPECT_LT(health->enemyHealth, before - 9.0f) << "a tap hurts it";
  for (int i = 0; i < 30 && alive && !alive->dead; ++i) r.Tap(BodyCentre(robot));
  EXPECT_TRUE(!alive || alive->dead) << "brought down";
  EXPECT_EQ(r.gm().MissionKills, 0) << "a robot is no kill";
}

}  // namespace
}  // namespace rb::test
