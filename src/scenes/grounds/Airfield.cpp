/*
 * Assembles the scene in one pass and leaves an AirfieldShowcase component holding references to
 * the vehicles, their cameras and their controls. From then on that component is in charge: its
 * Start and the three view buttons all end in Show, which sets the state of every vehicle from the
 * one requested view. The builders have to run before the references are collected, because
 * cameras and controls are looked up by name.
 */
#include "scenes/grounds/Airfield.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/city/AirfieldDistrict.h"
#include "scenes/prefabs/BusPrefab.h"
#include "scenes/prefabs/CargoPlanePrefab.h"
#include "scenes/prefabs/EnemyPrefabs.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/prefabs/TruckPrefab.h"
#include "scenes/screens/ScreenBuilder.h"
#include "vehicles/PlaneController.h"
#include "vehicles/TruckGunMode.h"

namespace rb {

namespace {

using namespace prefab_parts;

constexpr float kFieldSize = 900.0f;
constexpr Vec3 kTruckStart{-6.0f, 0.2f, -45.0f};

// An empty reference, or one whose object is gone, is skipped, so Show can run with part of the
// scene missing.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->SetActive(active);
}

// Grass all round, and the airfield district with its strip along z at x 0.
GameObject& Field(Scene& scene) {
  GameObject& root = scene.CreateObject("Field");
  Transform* t = &root.transform();
  GameObject& ground = scene.CreateObject("Ground", t);
  ground.AddComponent<MeshRenderer>(meshes::Plane(Vec2(kFieldSize), 16), MakeMaterial(Vec4(0.34f, 0.45f, 0.28f, 1.0f)));
  // The collider is 2 thick and centred at -1, which puts its top face at y 0, level with the
  // drawn plane and the navigation floor.
  SolidBox(ground, Vec3(kFieldSize, 2.0f, kFieldSize), Vec3(0.0f, -1.0f, 0.0f));
  auto& floor = ground.AddComponent<NavMeshSource>();
  floor.shape = NavMeshSource::Shape::Plane;
  floor.size = Vec3(kFieldSize, 0.0f, kFieldSize);
  GameObject& cargoPlane = BuildAirfieldDistrict(scene, *t,
                                                 Box{Vec3(kRunwayOffset, 0.0f, 0.0f), Vec3(240.0f, 1.0f, 640.0f)});

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(48.0f, -35.0f, 0.0f));
  sun.AddComponent<Light>();
  return cargoPlane;
}

// Enemies down the field: some in the truck's line of fire, the rest along
// the plane's approach.
void Enemies(Scene& scene) {
  GameObject& enemies = scene.CreateObject("Enemies");
  struct Placed {
    EnemyKind kind;
    Vec3 at;
  };
  const Placed placed[] = {
      {EnemyKind::GunPost, {-6.0f, 0.0f, -10.0f}},  {EnemyKind::EnemyCar, {8.0f, 0.0f, 5.0f}},
      {EnemyKind::GunTower, {-20.0f, 0.0f, 30.0f}}, {EnemyKind::GroundRobot, {4.0f, 0.0f, 120.0f}},
      {EnemyKind::GunTower, {0.0f, 0.0f, 200.0f}},  {EnemyKind::ShootingCar, {-10.0f, 0.0f, 260.0f}},
  };
  for (const Placed& p : placed) {
    // The height difference is dropped so the enemies stand upright while facing the truck's
    // start. The gun post at z -10 gets (0, 0, -35), normalized to (0, 0, -1). An enemy placed
    // exactly on the truck's start would leave no direction to normalize.
    Quat facing = LookRotation(Normalized(Vec3(kTruckStart.x - p.at.x, 0.0f, kTruckStart.z - p.at.z)));
    Instantiate(EnemyPrefab(p.kind), p.at, facing, &enemies.transform());
  }
}

void ViewButtons(Scene& scene, AirfieldShowcase& show) {
  using namespace screen;
  GameObject& canvas = CanvasRoot(scene, "AirfieldViews", 1);
  Transform* c = &canvas.transform();
  // The button callbacks keep this raw pointer, so the component has to live as long as the
  // buttons can be pressed.
  AirfieldShowcase* s = &show;
  MakeButton(scene, "ViewTruck", c, "Truck", {kTopRight, {-420, 20}, {170, 56}}, show, [s] { s->ShowTruck(); });
  MakeButton(scene, "ViewPlane", c, "Plane", {kTopRight, {-240, 20}, {170, 56}}, show, [s] { s->ShowPlane(); });
  MakeButton(scene, "ViewCargoPlane", c, "Cargo plane", {kTopRight, {-20, 20}, {210, 56}}, show,
             [s] { s->ShowCargoPlane(); });
  show.caption = Label(scene, "ViewCaption", c, "", {kTopLeft, {20, 20}, {560, 40}}, 26.0f, kTextLight,
                       TextAlignment::MiddleLeft);
}

}  // namespace

// The builder only switches objects on and off; this first Show also sets the truck's control
// flags and the caption.
void AirfieldShowcase::Start() { Show(view_); }

void AirfieldShowcase::ShowTruck() { Show(View::Truck); }
void AirfieldShowcase::ShowPlane() { Show(View::Plane); }
void AirfieldShowcase::ShowCargoPlane() { Show(View::CargoPlane); }

// Nothing here depends on the view being left, so any view can follow any other, or itself. The
// truck stays active out of view and merely stops taking input, whereas the plane is switched off
// altogether.
void AirfieldShowcase::Show(View view) {
  view_ = view;
  const bool truckView = view == View::Truck, planeView = view == View::Plane;
  SetActive(truckCamera, truckView);
  SetActive(truckControls, truckView);
  if (GameObject* t = truck.get()) {
    if (auto* drive = t->GetComponent<WheeledVehicleController>()) drive->canControl = truckView;
    if (auto* guns = t->GetComponent<TruckGunMode>()) guns->SetEnabled(truckView);
  }
  SetActive(planeCamera, planeView);
  SetActive(planeControls, planeView);
  if (GameObject* p = plane.get()) {
    if (planeView) {
      // Each visit starts a fresh approach over the strip.
      const Quat facing = Euler(0.0f, planeStart.heading, 0.0f);
      // Switching off and on around the move gives a plane already in view the same restart as one
      // that was parked. Velocity, target and throttle are set after it is active again, so they
      // apply to the running plane.
      p->SetActive(false);
      p->transform().SetPositionAndRotation(planeStart.position, facing);
      p->SetActive(true);
      if (auto* body = p->GetComponent<Rigidbody>()) body->SetVelocity(facing * vec3::forward * planeStart.speed);
      if (auto* controller = p->GetComponent<PlaneController>()) {
        controller->ClearEnemy();
        controller->PlaneForward(planeStart.throttle);
      }
      // The camera jumps along with the plane, 16 behind and 4 above it. With heading 0 and a
      // start at (0, 40, -220) that is (0, 44, -236).
      if (GameObject* cam = planeCamera.get())
        cam->transform().SetPosition(planeStart.position + facing * Vec3(0.0f, 4.0f, -16.0f));
    } else {
      p->SetActive(false);
    }
  }
  SetActive(cargoPlaneCamera, view == View::CargoPlane);
  if (Text* text = caption.get())
    text->SetText(truckView ? "Gun truck" : planeView ? "Propeller plane" : "Cargo plane");
}

void BuildAirfield(Scene& scene) {
  BuildWeaponServices(scene);
  GameObject& cargoPlane = Field(scene);
  Enemies(scene);

  GameObject& director = scene.CreateObject("Airfield");
  auto& show = director.AddComponent<AirfieldShowcase>();

  show.truck = BuildTruckPrefab(scene, kTruckStart, 0.0f);
  // Find's result is dereferenced at once, so the truck prefab must already have created objects
  // with exactly these names. The plane's lookups below rely on its own prefab in the same way.
  show.truckCamera = *scene.Find("TruckCamera");
  show.truckControls = *scene.Find("TruckControls");

  // Show reads this same record on every visit to the plane, so a change here moves both the first
  // placement and all later approaches.
  show.planeStart = PlaneStart{Vec3(0.0f, 40.0f, -220.0f), 0.0f, 0.6f, 24.0f};
  show.plane = BuildPlanePrefab(scene, show.planeStart);
  show.planeCamera = *scene.Find("PlaneCamera");
  show.planeControls = *scene.Find("PlaneControls");

  show.cargoPlaneCamera = BuildCargoPlaneCamera(scene, cargoPlane);
  ViewButtons(scene, show);

  // The opening view: the truck; the others wait.
  show.planeCamera->SetActive(false);
  show.planeControls->SetActive(false);
  show.plane->SetActive(false);
  show.cargoPlaneCamera->SetActive(false);

  // Added after the floor and the district have been placed, with the settings the enemies'
  // navigation uses.
  Navigation::AddBuildSteps(scene, EnemyNavMeshSettings());
}

}  // namespace rb
