#include "scenes/grounds/Airfield.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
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
constexpr float kStripWidth = 30.0f;
constexpr float kStripLength = 700.0f;
constexpr Vec3 kTruckStart{-6.0f, 0.2f, -45.0f};

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->SetActive(active);
}

// A static block standing on the ground: drawn, solid, kept off the nav mesh.
GameObject& Block(Scene& scene, Transform* parent, const std::string& name, Vec3 at, Vec3 size, Vec4 color,
                  float heading = 0.0f) {
  GameObject& go = scene.CreateObject(name, parent);
  go.transform().SetPositionAndRotation(at + Vec3(0.0f, size.y * 0.5f, 0.0f), Euler(0.0f, heading, 0.0f));
  go.AddComponent<MeshRenderer>(mesh::Box(size), Paint(color));
  SolidBox(go, size);
  KeepOffNavMesh(go, size);
  return go;
}

void Field(Scene& scene) {
  GameObject& root = scene.CreateObject("Field");
  Transform* t = &root.transform();
  GameObject& ground = scene.CreateObject("Ground", t);
  ground.AddComponent<MeshRenderer>(meshes::Plane(Vec2(kFieldSize), 16), MakeMaterial(Vec4(0.34f, 0.45f, 0.28f, 1.0f)));
  SolidBox(ground, Vec3(kFieldSize, 2.0f, kFieldSize), Vec3(0.0f, -1.0f, 0.0f));
  auto& floor = ground.AddComponent<NavMeshSource>();
  floor.shape = NavMeshSource::Shape::Plane;
  floor.size = Vec3(kFieldSize, 0.0f, kFieldSize);

  // The strip, its centre line, threshold bars and edge lights.
  const Vec4 asphalt(0.2f, 0.2f, 0.22f, 1.0f), paint(0.92f, 0.92f, 0.88f, 1.0f);
  Part(scene, "Runway", t, mesh::Box(Vec3(kStripWidth, 0.04f, kStripLength)), asphalt, Vec3(0.0f, 0.02f, 0.0f));
  for (float z = -kStripLength * 0.5f + 40.0f; z < kStripLength * 0.5f - 30.0f; z += 24.0f)
    Part(scene, "CentreLine", t, mesh::Box(Vec3(0.8f, 0.05f, 12.0f)), paint, Vec3(0.0f, 0.03f, z));
  for (float end : {-1.0f, 1.0f})
    for (int i = 0; i < 8; ++i)
      Part(scene, "Threshold", t, mesh::Box(Vec3(1.6f, 0.05f, 14.0f)), paint,
           Vec3(-12.25f + 3.5f * static_cast<float>(i), 0.03f, end * (kStripLength * 0.5f - 12.0f)));
  for (float side : {-1.0f, 1.0f})
    for (float z = -kStripLength * 0.5f; z <= kStripLength * 0.5f; z += 35.0f)
      Part(scene, "EdgeLight", t, mesh::Sphere(0.3f, 6, 4), Vec4(1.0f, 0.85f, 0.4f, 1.0f),
           Vec3(side * (kStripWidth * 0.5f + 1.0f), 0.3f, z), Vec3(0.0f), Vec3(0.9f, 0.7f, 0.3f));
  // Apron and taxiway to the right of the strip.
  Part(scene, "Apron", t, mesh::Box(Vec3(90.0f, 0.04f, 120.0f)), Vec4(0.42f, 0.42f, 0.4f, 1.0f),
       Vec3(75.0f, 0.02f, 20.0f));
  Part(scene, "Taxiway", t, mesh::Box(Vec3(16.0f, 0.04f, 60.0f)), Vec4(0.3f, 0.3f, 0.3f, 1.0f),
       Vec3(25.0f, 0.021f, 20.0f), Vec3(0.0f, 90.0f, 0.0f));

  // Hangars, the tower and fuel tanks beside the apron.
  const Vec4 hangar(0.55f, 0.52f, 0.46f, 1.0f), roof(0.42f, 0.2f, 0.15f, 1.0f), tower(0.78f, 0.76f, 0.7f, 1.0f);
  for (int i = 0; i < 3; ++i) {
    float z = -20.0f + 40.0f * static_cast<float>(i);
    GameObject& h = Block(scene, t, "Hangar" + std::to_string(i), Vec3(140.0f, 0.0f, z), Vec3(30.0f, 14.0f, 32.0f), hangar);
    Part(scene, "Roof", &h.transform(), mesh::Box(Vec3(31.0f, 1.0f, 33.0f)), roof, Vec3(0.0f, 7.5f, 0.0f));
    Part(scene, "Door", &h.transform(), mesh::Box(Vec3(0.2f, 10.0f, 24.0f)), Vec4(0.3f, 0.32f, 0.35f, 1.0f),
         Vec3(-15.05f, -2.0f, 0.0f));
  }
  GameObject& t1 = Block(scene, t, "Tower", Vec3(110.0f, 0.0f, -75.0f), Vec3(6.0f, 24.0f, 6.0f), tower);
  Part(scene, "Cab", &t1.transform(), mesh::Box(Vec3(9.0f, 4.0f, 9.0f)), Vec4(0.15f, 0.25f, 0.35f, 1.0f),
       Vec3(0.0f, 14.0f, 0.0f), Vec3(0.0f), Vec3(0.05f, 0.1f, 0.15f));
  for (int i = 0; i < 3; ++i)
    Block(scene, t, "FuelTank" + std::to_string(i), Vec3(-60.0f, 0.0f, -40.0f + 14.0f * static_cast<float>(i)),
          Vec3(9.0f, 7.0f, 9.0f), Vec4(0.85f, 0.85f, 0.8f, 1.0f));
  // A windsock at the strip's far end.
  GameObject& pole = Part(scene, "WindsockPole", t, mesh::Cylinder(0.15f, 8.0f, 6), Vec4(0.8f, 0.8f, 0.8f, 1.0f),
                          Vec3(-24.0f, 4.0f, 250.0f));
  Part(scene, "Windsock", &pole.transform(), mesh::Cone(0.7f, 3.0f, 10), Vec4(1.0f, 0.45f, 0.1f, 1.0f),
       Vec3(1.5f, 3.5f, 0.0f), Vec3(0.0f, 0.0f, 90.0f));

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(48.0f, -35.0f, 0.0f));
  sun.AddComponent<Light>();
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
      {EnemyKind::GunPost, {-6.0f, 0.0f, -10.0f}},    {EnemyKind::EnemyCar, {8.0f, 0.0f, 5.0f}},
      {EnemyKind::GunTower, {-20.0f, 0.0f, 30.0f}},   {EnemyKind::GroundRobot, {4.0f, 0.0f, 120.0f}},
      {EnemyKind::GunTower, {0.0f, 0.0f, 200.0f}},    {EnemyKind::ShootingCar, {-10.0f, 0.0f, 260.0f}},
  };
  for (const Placed& p : placed) {
    Quat facing = LookRotation(Normalized(Vec3(kTruckStart.x - p.at.x, 0.0f, kTruckStart.z - p.at.z)));
    Instantiate(EnemyPrefab(p.kind), p.at, facing, &enemies.transform());
  }
}

void ViewButtons(Scene& scene, AirfieldShowcase& show) {
  using namespace screen;
  GameObject& canvas = CanvasRoot(scene, "AirfieldViews", 1);
  Transform* c = &canvas.transform();
  AirfieldShowcase* s = &show;
  MakeButton(scene, "ViewTruck", c, "Truck", {kTopRight, {-380, 20}, {170, 56}}, show, [s] { s->ShowTruck(); });
  MakeButton(scene, "ViewPlane", c, "Plane", {kTopRight, {-200, 20}, {170, 56}}, show, [s] { s->ShowPlane(); });
  MakeButton(scene, "ViewCargoPlane", c, "Cargo plane", {kTopRight, {-20, 20}, {170, 56}}, show,
             [s] { s->ShowCargoPlane(); });
  show.caption = Label(scene, "ViewCaption", c, "", {kTopLeft, {20, 20}, {560, 40}}, 26.0f, kTextLight,
                       TextAlignment::MiddleLeft);
}

}  // namespace

void AirfieldShowcase::Start() { Show(view_); }

void AirfieldShowcase::ShowTruck() { Show(View::Truck); }
void AirfieldShowcase::ShowPlane() { Show(View::Plane); }
void AirfieldShowcase::ShowCargoPlane() { Show(View::CargoPlane); }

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
      p->SetActive(false);
      p->transform().SetPositionAndRotation(planeStart.position, facing);
      p->SetActive(true);
      if (auto* body = p->GetComponent<Rigidbody>()) body->SetVelocity(facing * vec3::forward * planeStart.speed);
      if (auto* controller = p->GetComponent<PlaneController>()) {
        controller->ClearEnemy();
        controller->PlaneForward(planeStart.throttle);
      }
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
  Field(scene);
  Enemies(scene);

  GameObject& director = scene.CreateObject("Airfield");
  auto& show = director.AddComponent<AirfieldShowcase>();

  show.truck = BuildTruckPrefab(scene, kTruckStart, 0.0f);
  show.truckCamera = *scene.Find("TruckCamera");
  show.truckControls = *scene.Find("TruckControls");

  show.planeStart = PlaneStart{Vec3(0.0f, 40.0f, -220.0f), 0.0f, 0.6f, 24.0f};
  show.plane = BuildPlanePrefab(scene, show.planeStart);
  show.planeCamera = *scene.Find("PlaneCamera");
  show.planeControls = *scene.Find("PlaneControls");

  BuildCargoPlanePrefab(scene, Vec3(72.0f, 0.0f, 30.0f), -35.0f, true);
  show.cargoPlaneCamera = *scene.Find("CargoPlaneCamera");
  ViewButtons(scene, show);

  // The opening view: the truck; the others wait.
  show.planeCamera->SetActive(false);
  show.planeControls->SetActive(false);
  show.plane->SetActive(false);
  show.cargoPlaneCamera->SetActive(false);

  Navigation::AddBuildSteps(scene, EnemyNavMeshSettings());
}

}  // namespace rb
