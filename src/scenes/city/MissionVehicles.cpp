#include "scenes/city/MissionVehicles.h"

#include "cameras/MissileCamera.h"
#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "scenes/city/City.h"
#include "scenes/city/LevelFile.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/PlanePrefab.h"
#include "scenes/prefabs/TruckPrefab.h"
#include "scenes/screens/ScreenBuilder.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/VehicleRoster.h"

namespace rb {

namespace {

using Kind = PlayerVehicle::Kind;

// A plane placed this near the street stands on it; higher, it starts in flight.
constexpr float kGroundedStart = 3.0f;
constexpr float kCruiseThrottle = 0.6f;
constexpr float kCruiseSpeed = 24.0f;

float Heading(const Pose& pose) { return pose.rotation.y; }

bool OnTheGround(const Pose& pose) { return pose.position.y < kStreetLevel + kGroundedStart; }

GameObject& BuildPlane(Scene& scene, const Pose& pose) {
  PlaneStart start;
  start.heading = Heading(pose);
  start.position = VehiclePose("plane", pose).position;
  if (!OnTheGround(pose)) {
    start.throttle = kCruiseThrottle;
    start.speed = kCruiseSpeed;
  }
  return BuildPlanePrefab(scene, start);
}

// Built where it first shows: the start point for the start vehicle, the
// waiting spot of the first switch to it for the others.
GameObject& BuildVehicle(Scene& scene, GameManager& gm, Kind kind, const Pose& pose, GameObject& music) {
  switch (kind) {
    case Kind::Truck: return BuildTruckPrefab(scene, pose.position, Heading(pose));
    case Kind::Plane: return BuildPlane(scene, pose);
    case Kind::Bus: break;
  }
  GameObject& bus = BuildBusPrefab(scene, gm, &music);
  bus.transform().SetPositionAndRotation(pose.position, Euler(pose.rotation));
  return bus;
}

// The picture-in-picture camera that rides behind the player's rocket, off
// until a stage turns it on.
GameObject& BuildMissileCamera(Scene& scene) {
  GameObject& camera = scene.CreateObject("MissileCam");
  Camera& pip = camera.AddComponent<Camera>();
  // Until the HUD gives it its place (PlaceMissileCamView).
  pip.rect = ViewportRect{0.13f, 0.19f, 0.22f, 0.22f};
  pip.depth = 1.0f;
  camera.AddComponent<MissileCamera>();
  camera.SetActive(false);
  return camera;
}

}  // namespace

void PlaceMissileCamView(Scene& scene, GameManager& gm, Transform& canvas) {
  auto* pip = gm.MissileCam ? gm.MissileCam->GetComponent<MissileCamera>() : nullptr;
  if (!pip) return;
  // The radar stands at (24, 134) and is 122 across; the time bar ends at 124.
  GameObject& view = screen::Group(scene, "MissileCamView", &canvas, {screen::kTopLeft, {160, 134}, {288, 162}});
  pip->View = *view.GetComponent<RectTransform>();
}

Pose VehiclePose(const std::string& vehicle, const Pose& pose) {
  Pose out = pose;
  if (vehicle == "plane" && OnTheGround(pose)) out.position.y = kStreetLevel + kPlaneRestHeight;
  return out;
}

void BuildMissionVehicles(Scene& scene, GameManager& gm, const LevelDefinition* level) {
  GameObject& music = BuildMissionMusic(scene);
  gm.MissileCam = BuildMissileCamera(scene);
  auto& roster = gm.gameObject().AddComponent<VehicleRoster>();
  std::vector<std::string> names = level ? level->Vehicles() : std::vector<std::string>{"bus"};
  PlayerVehicle* first = nullptr;
  for (const std::string& name : names) {
    Kind kind = PlayerVehicle::ParseKind(name).value_or(Kind::Bus);
    const Pose* waiting = level ? level->WaitingSpot(name) : nullptr;
    Pose start = level ? level->PlayerSpawnPoint : Pose{};
    GameObject& vehicle = BuildVehicle(scene, gm, kind, waiting ? *waiting : start, music);
    auto* driven = vehicle.GetComponent<PlayerVehicle>();
    roster.Vehicles.emplace_back(driven);
    if (waiting) {
      vehicle.SetActive(true);
      continue;
    }
    // The game manager places the start vehicle and wakes it.
    vehicle.SetActive(false);
    first = driven;
  }
  gm.BusPlayer = first->gameObject();
  gm.PlayerDamagedReason = PlayerVehicle::DamagedReason(first->kind);
  gm.CamEffect = first->ScreenEffect;
  gm.CamEffectAnimator = first->ScreenEffectAnimator;
}

}  // namespace rb
