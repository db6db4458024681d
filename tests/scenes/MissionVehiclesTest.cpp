// The vehicle a mission gives the player, and the switch from one to another,
// in the gameplay scene built from level definitions on the shipped city.

#include <gtest/gtest.h>

#include "cameras/CameraEffectComponent.h"
#include "enemies/GroundEnemyAI.h"
#include "missions/MissionScene.h"
#include "platform/app/AppExtensions.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayer.h"
#include "scenes/city/GamePlayScene.h"
#include "scenes/city/GameStatus.h"
#include "scenes/city/LevelFile.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "support/ShippedGamePlay.h"
#include "support/VehicleMissions.h"
#include "vehicles/FlyingBusFunctions.h"
#include "vehicles/PlaneController.h"
#include "vehicles/PlaneTargetLock.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/TruckGunMode.h"
#include "weapons/CameraEffects.h"

namespace rb::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

StageDefinition Wave(const char* enemy, Vec3 at) {
  StageDefinition wave;
  wave.kind = StageKind::Wave;
  wave.kills = 1;
  wave.enemies.push_back({enemy, Pose{at, Vec3(0.0f)}});
  return wave;
}

StageDefinition Switch(const char* vehicle, Vec3 at, Pose waiting) {
  StageDefinition change;
  change.kind = StageKind::Trigger;
  change.trigger = "VehiclesSwitcher";
  change.volume = Box{at, Vec3(12.0f, 6.0f, 12.0f)};
  change.vehicle = vehicle;
  change.vehicleAt = waiting;
  return change;
}

// One career level on the shipped city, on the road south of the centre.
LevelDefinition Level(const char* vehicle, std::vector<StageDefinition> stages) {
  LevelDefinition level = TestLevel(Pose{Vec3(0.0f, 0.5f, -240.0f), Vec3(0.0f, 90.0f, 0.0f)}, 5000, std::move(stages));
  level.TotalEnemies = 1;
  level.vehicle = vehicle;
  return level;
}

struct Mission {
  explicit Mission(const LevelDefinition& level) {
    LoadTestLevel(engine, level);
    RegisterGameStatusReporter();
  }
  GameManager& gm() const { return *GameManager::instance; }
  GameObject& player() const { return *gm().activePlayer; }
  GameObject* Find(std::string_view path) const { return engine.activeScene()->Find(path); }
  void Ok() { PressStartOk(engine); }
  void Seconds(float s) { engine.Step(s, kFrame); }
  std::string Status(const std::string& key) {
    for (const auto& [k, v] : RegisteredStatusReporter()(engine))
      if (k == key) return v;
    return "-";
  }
  template <class T>
  T* On(std::string_view path) const {
    GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  FreshStores stores;
  Engine engine;
};

struct StartCase {
  const char* vehicle;
  const char* root;      // the vehicle's object
  const char* camera;    // its camera, found by name
  const char* controls;  // its on-screen controls
  const char* damaged;   // the lose screen's reason at 0 health
};

class MissionVehicle : public ::testing::TestWithParam<StartCase> {};

// The level's vehicle is the one built, placed, driven and looked through;
// the others are not in the scene at all.
TEST_P(MissionVehicle, TheLevelsVehicleIsThePlayers) {
  const StartCase& c = GetParam();
  Mission m(Level(c.vehicle, {Wave("EnemyCar", Vec3(80.0f, 0.5f, -160.0f))}));
  m.Ok();
  m.Seconds(0.5f);
  EXPECT_EQ(m.player().name(), c.root);
  EXPECT_TRUE(m.player().CompareTag("Player"));
  EXPECT_EQ(m.Status("vehicle"), c.vehicle);
  EXPECT_EQ(m.Status("bus") != "-", std::string(c.vehicle) == "bus") << "bus= only while the bus is driven";
  for (const char* other : {"BusPlayer", "GunTruck", "Plane", "BusControls", "TruckControls", "PlaneControls"})
    if (std::string(other) != c.root && std::string(other) != c.controls) {
      EXPECT_EQ(m.Find(other), nullptr) << other;
    }
  ASSERT_NE(m.Find(c.controls), nullptr);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject().name(), c.camera);
  EXPECT_LT(Distance(camera->transform().position(), m.player().transform().position()), 30.0f);

  // The camera shakes with a blast near it.
  ASSERT_NE(camera->GetComponent<CameraEffectComponent>(), nullptr);
  Vec3 rest = camera->transform().localPosition();
  CameraEffects::Shake(Vec3(0.0f, 3.0f, 0.0f), camera->transform().position());
  m.Seconds(0.05f);
  EXPECT_GT(Distance(camera->transform().localPosition(), rest), 1e-3f);

  m.gm().ReducePlayerHealth(6000.0f);
  EXPECT_EQ(m.gm().loseReason(), c.damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Vehicles, MissionVehicle,
    ::testing::Values(StartCase{"bus", "BusPlayer", "MainCamera", "BusControls", "Bus Damaged!"},
                      StartCase{"truck", "GunTruck", "TruckCamera", "TruckControls", "Truck Damaged!"},
                      StartCase{"plane", "Plane", "PlaneCamera", "PlaneControls", "Plane Damaged!"}),
    [](const auto& info) { return std::string(info.param.vehicle); });

// The "LOCKED" label under the lock box, or null when none is drawn.
const UiDrawnText* LockLabel(UiLayer& ui) {
  ui.Rebuild();
  return ui.drawList().FindText("LOCKED");
}

// The plane's lock marks belong to play, and they frame the drone itself,
// which hovers high above the spot its agent walks; the missile spawn point
// faces the same middle.
TEST(MissionVehicles, ThePlanesLockFramesAndAimsAtTheDronesBodyDuringPlayOnly) {
  std::string error;
  auto tests = LoadLevelFile(VehicleMissionsFile(), error);
  ASSERT_TRUE(tests) << error;
  Mission m(tests->levels[1]);  // the plane fight
  UiLayer ui(m.engine);
  auto* plane = m.On<PlaneController>("Plane");
  auto* lock = m.On<PlaneTargetLock>("Plane");
  ASSERT_TRUE(plane && lock);
  // Close behind a drone, level with it, nose on.
  std::vector<GameObject*> enemies = m.engine.activeScene()->FindGameObjectsWithTag("Enemy");
  ASSERT_FALSE(enemies.empty());
  plane->transform().SetPosition(BodyCentre(*enemies[0]) - Vec3(0.0f, 0.0f, 60.0f));
  lock->ToggleLock();
  GameObject* drone = plane->enemyTarget();
  ASSERT_EQ(drone, enemies[0]);
  m.Seconds(0.1f);
  EXPECT_EQ(LockLabel(ui), nullptr) << "not over the start screen";

  m.Ok();
  m.Seconds(0.1f);
  // The chase camera is still on its way from the runway: put it behind the plane.
  Camera* camera = Camera::main();
  camera->transform().SetPosition(plane->transform().position() + Vec3(0.0f, 2.0f, -10.0f));
  camera->transform().LookAt(BodyCentre(*drone));
  const UiDrawnText* label = LockLabel(ui);
  ASSERT_NE(label, nullptr);
  Vec3 body = camera->WorldToScreenPoint(BodyCentre(*drone));
  Vec3 ground = camera->WorldToScreenPoint(drone->transform().position());
  ASSERT_GT(ground.y - body.y, 50.0f) << "the drone's body and its agent stand apart on screen";
  EXPECT_NEAR(label->rect.center().x, body.x, 2.0f);
  // The label sits just under the 72-pixel box round the body.
  EXPECT_GT(label->rect.min.y, body.y);
  EXPECT_LT(label->rect.min.y, body.y + 60.0f);
  const Transform& spawn = plane->missileSpawnLocation->transform();
  EXPECT_GT(Dot(spawn.forward(), Normalized(BodyCentre(*drone) - spawn.position())), 0.999f);
}

// The truck's own guns bring down the mission's enemies, and the kills count.
TEST(MissionVehicles, TheTrucksKillsCount) {
  Mission m(Level("truck", {Wave("EnemyCar", Vec3(28.0f, 0.5f, -240.0f))}));
  m.Ok();
  m.engine.input().SetButton(InputSource::Script, "FireMachineGuns", true);
  for (int i = 0; i < 20 && m.gm().MissionKills == 0; ++i) m.Seconds(0.5f);
  EXPECT_GE(m.gm().MissionKills, 1);
  EXPECT_EQ(m.Status("vehicle"), "truck");
}

// From the bus to the plane waiting down the road: behind the fader the bus
// parks and the plane takes over; health carries on, the enemies turn to the
// plane, and the hazards follow it, not the bus left behind.
TEST(MissionVehicles, ASwitchHandsThePlayerTheWaitingVehicle) {
  const Pose waiting{Vec3(30.0f, 0.0f, -240.0f), Vec3(0.0f, 90.0f, 0.0f)};
  Mission m(Level("bus",
                  {Switch("plane", Vec3(0.0f, 3.0f, -240.0f), waiting), Wave("EnemyCar", Vec3(80.0f, 0.5f, -160.0f))}));
  GameObject& bus = *m.Find("BusPlayer");
  GameObject& plane = *m.Find("Plane");
  EXPECT_TRUE(plane.CompareTag("ParkedVehicle")) << "it waits, and nothing aims at it";
  EXPECT_EQ(m.Status("vehicle"), "bus");
  GameObject& robot = Instantiate(EnemyPrefab(EnemyKind::GroundRobot), Vec3(-80.0f, 0.5f, -160.0f), Quat());
  m.gm().ReducePlayerHealth(25.0f);
  m.Ok();
  m.Seconds(1.0f);
  EXPECT_EQ(m.Status("vehicle"), "bus") << "behind the fader, before the stage changes";
  m.Seconds(1.0f);

  EXPECT_EQ(m.Status("vehicle"), "plane");
  EXPECT_EQ(m.gm().activePlayer.get(), &plane);
  EXPECT_FLOAT_EQ(m.gm().PlayerHealth, 5000.0f - 25.0f);
  EXPECT_EQ(m.gm().ActiveLevel->currentCheckpoint(), 1);
  EXPECT_TRUE(bus.activeSelf()) << "the bus stays, parked";
  EXPECT_TRUE(bus.CompareTag("ParkedVehicle"));
  EXPECT_FALSE(bus.GetComponent<FlyingBusFunctions>()->enabled());
  EXPECT_EQ(m.Find("BusControls"), nullptr);
  EXPECT_EQ(m.Find("BusPlayer/CameraPivot"), nullptr);
  EXPECT_NE(m.Find("PlaneControls"), nullptr);
  EXPECT_TRUE(plane.CompareTag("Player"));
  EXPECT_TRUE(plane.GetComponent<PlaneController>()->enabled());
  EXPECT_EQ(Camera::main()->gameObject().name(), "PlaneCamera");

  m.Seconds(0.5f);
  auto* agent = robot.GetComponent<NavMeshAgent>();
  EXPECT_LT(Distance(agent->destination(), plane.transform().position()), 3.0f) << "the robot chases the plane";

  // The parked bus rolled into the lake loses nothing; the plane there does.
  bus.GetComponent<Rigidbody>()->MovePosition(Vec3(240.0f, 1.0f, -240.0f));
  m.Seconds(0.5f);
  EXPECT_EQ(m.gm().phase(), MissionPhase::Playing);
  plane.GetComponent<Rigidbody>()->MovePosition(Vec3(240.0f, 1.0f, -200.0f));
  m.Seconds(0.5f);
  EXPECT_EQ(m.gm().loseReason(), "Avoid Getting In Water");
}

// The effects switch silences every engine, the vehicle taken over in a
// switch included; only a plain 0 does (the gate's test), so a stored value
// that is neither leaves them running.
TEST(MissionVehicles, EnginesFollowTheEffectsSwitchThroughASwitch) {
  for (int effects : {0, 1, 2}) {
    SCOPED_TRACE(::testing::Message() << "SFXPlayerActive " << effects);
    const Pose waiting{Vec3(30.0f, 0.0f, -240.0f), Vec3(0.0f, 90.0f, 0.0f)};
    Mission m(Level(
        "bus", {Switch("truck", Vec3(0.0f, 3.0f, -240.0f), waiting), Wave("EnemyCar", Vec3(80.0f, 0.5f, -160.0f))}));
    Prefs::SetInt("SFXPlayerActive", effects);
    m.Ok();
    m.Seconds(0.2f);
    GameObject* busEngine = m.Find("BusPlayer/ActualWheels/EngineSound");
    EXPECT_EQ(busEngine != nullptr, effects != 0) << "the bus's engine";
    m.Seconds(2.0f);
    ASSERT_EQ(m.Status("vehicle"), "truck");
    EXPECT_EQ(m.Find("GunTruck/EngineSound") != nullptr, effects != 0) << "the truck's engine, once taken";
  }
}

// Left in the air, the plane flies away straight and level, deaf to the
// stick, and is gone a while later; the bus on the ground takes over.
TEST(MissionVehicles, APlaneLeftInTheAirFliesAway) {
  const Vec3 overhead(0.0f, 40.0f, -200.0f);
  LevelDefinition level = Level("plane", {Switch("bus", overhead, Pose{Vec3(0.0f, 0.5f, -190.0f), Vec3(0.0f)}),
                                          Wave("EnemyCar", Vec3(80.0f, 0.5f, -160.0f))});
  level.PlayerSpawnPoint = Pose{Vec3(0.0f, 40.0f, -215.0f), Vec3(0.0f)};  // in flight, heading north into it
  Mission m(level);
  GameObject& plane = *m.Find("Plane");
  m.Ok();
  m.Seconds(2.5f);
  ASSERT_EQ(m.Status("vehicle"), "bus");
  auto* controller = plane.GetComponent<PlaneController>();
  EXPECT_FALSE(controller->takesPlayerInput);
  EXPECT_TRUE(controller->enabled());
  m.engine.input().SetAxis(InputSource::Script, "Horizontal", 1.0f);  // the bus's stick now
  float heading = plane.transform().eulerAngles().y;
  Vec3 before = plane.transform().position();
  m.Seconds(2.0f);
  EXPECT_NEAR(DeltaAngle(heading, plane.transform().eulerAngles().y), 0.0f, 1.0f) << "the stick does not reach it";
  EXPECT_GT(plane.transform().position().z - before.z, 20.0f) << "flying on";
  EXPECT_GT(plane.transform().position().y, 30.0f) << "level, not falling";
  m.Seconds(PlayerVehicle::kFlyAwaySeconds);
  EXPECT_FALSE(plane.activeSelf()) << "gone";
}

}  // namespace
}  // namespace rb::test
