/*
 * Sets up a driving ground with a kerb, ramps, a pile of crates, a pool and a bounded play area,
 * and puts one car on it. A SandboxLog measures the driving on each physics step and draws the
 * figures as a line on screen. The pool and the play area are trigger zones that report to that
 * log, which counts the event and puts the car back at its start. Zones and log share the car
 * through references, so they do nothing once it is gone.
 */
#include "scenes/grounds/PhysicsSandbox.h"

#include <cstdio>

#include "cameras/FollowCamera.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/kit/WheelCollider.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Painter.h"

namespace rb {

namespace {

// Smaller than the 400 wide ground, so 50 of solid ground remains beyond each border and a car
// leaving the area is still driving, not falling, when it is sent back.
constexpr float kPlayAreaSize = 300.0f;

GameObject& Solid(Scene& scene, const std::string& name, const Vec3& position, const Vec3& euler, const Vec3& size,
                  const Vec4& color) {
  GameObject& go = scene.CreateObject(name);
  go.transform().SetPositionAndRotation(position, Euler(euler));
  go.AddComponent<BoxCollider>().SetSize(size);
  go.AddComponent<MeshRenderer>(meshes::Box(size), MakeMaterial(color));
  return go;
}

// As a trigger the box reports what enters and leaves but does not stop it.
GameObject& Volume(Scene& scene, const std::string& name, const Vec3& position, const Vec3& size) {
  GameObject& go = scene.CreateObject(name);
  go.transform().SetPosition(position);
  auto& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  return go;
}

// A ramp of the given length rising to `rise` over it, its low edge on the
// ground at `foot`, climbing towards +Z.
void Ramp(Scene& scene, const std::string& name, const Vec3& foot, float width, float length, float rise) {
  // The length is measured along the slope, hence asin: a rise of 2.5 over 14 gives about 10.3
  // degrees. The rise must not exceed the length, or asin has no result. The angle is used negated
  // below, since a positive turn about x would tip the +z end down.
  float pitch = std::asin(rise / length) * kRad2Deg;
  const float thickness = 0.6f;
  // Centre of the slab: half way up the slope, half a thickness below its top face.
  Vec3 up = Euler(-pitch, 0.0f, 0.0f) * vec3::up;
  Vec3 along = Euler(-pitch, 0.0f, 0.0f) * vec3::forward;
  Vec3 center = foot + along * (0.5f * length) - up * (0.5f * thickness);
  Solid(scene, name, center, Vec3(-pitch, 0.0f, 0.0f), Vec3(width, thickness, length), Vec4(0.55f, 0.5f, 0.42f, 1));
}

// The car: a 1200 kg body with a chassis and a cabin box, four wheels with
// their tyre models.
GameObject& Car(Scene& scene, const Vec3& at) {
  GameObject& car = scene.CreateObject("Car");
  car.SetTag("Player");
  car.transform().SetPosition(at);
  auto& body = car.AddComponent<Rigidbody>();
  body.SetMass(1200.0f);
  body.SetDrag(0.05f);
  body.SetAngularDrag(0.5f);

  Vec4 paint(0.85f, 0.2f, 0.15f, 1.0f);
  GameObject& chassis = scene.CreateObject("Chassis", &car.transform());
  // The colliders sit on the chassis and the cabin, and the zones check the tag of the collider's
  // own object, so these parts need the tag as well as the car.
  chassis.SetTag("Player");
  chassis.transform().SetLocalPosition(Vec3(0.0f, 0.55f, 0.0f));
  chassis.AddComponent<BoxCollider>().SetSize(Vec3(1.8f, 0.7f, 4.2f));
  chassis.AddComponent<MeshRenderer>(meshes::Box(Vec3(1.8f, 0.7f, 4.2f)), MakeMaterial(paint));
  GameObject& cabin = scene.CreateObject("Cabin", &car.transform());
  cabin.SetTag("Player");
  cabin.transform().SetLocalPosition(Vec3(0.0f, 1.15f, -0.3f));
  cabin.AddComponent<BoxCollider>().SetSize(Vec3(1.6f, 0.5f, 2.0f));
  cabin.AddComponent<MeshRenderer>(meshes::Box(Vec3(1.6f, 0.5f, 2.0f)), MakeMaterial(Vec4(0.2f, 0.25f, 0.3f, 1)));

  struct Spot {
    const char* name;
    Vec3 position;
  };
  const Spot spots[] = {{"FrontLeft", {-0.85f, 0.3f, 1.4f}},
                        {"FrontRight", {0.85f, 0.3f, 1.4f}},
                        {"RearLeft", {-0.85f, 0.3f, -1.4f}},
                        {"RearRight", {0.85f, 0.3f, -1.4f}}};
  // One mesh and one material serve all four tyres.
  auto tyre = meshes::Cylinder(0.4f, 0.3f, 16);
  auto rubber = MakeMaterial(Vec4(0.08f, 0.08f, 0.08f, 1.0f));
  for (const Spot& s : spots) {
    GameObject& w = scene.CreateObject(s.name, &car.transform());
    w.transform().SetLocalPosition(s.position);
    auto& wheel = w.AddComponent<WheelCollider>();
    wheel.radius = 0.4f;
    wheel.suspensionDistance = 0.3f;
    // The model is placed at the hub each frame; its mesh lies along the axle.
    GameObject& model = scene.CreateObject(std::string(s.name) + "Tyre");
    // The quarter turn is kept on a child, so that placing and spinning the parent model does not
    // overwrite it.
    GameObject& mesh = scene.CreateObject("Mesh", &model.transform());
    mesh.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    mesh.AddComponent<MeshRenderer>(tyre, rubber);
    wheel.wheelModel = model;
  }
  car.AddComponent<WheeledVehicleController>();
  return car;
}

}  // namespace

namespace {
bool JustReset(const SandboxLog& l);
}  // namespace

void SandboxLog::ResetCar() {
  GameObject* c = car.get();
  if (!c) return;
  ++resets;
  auto* body = c->GetComponent<Rigidbody>();
  // Moving the body alone would leave its momentum, and the car would shoot off from the start, so
  // both velocities and the controller's own speed figure are cleared too.
  c->transform().SetPositionAndRotation(startPosition, Euler(0.0f, startHeading, 0.0f));
  if (body) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  if (auto* drive = c->GetComponent<WheeledVehicleController>()) drive->speed = 0.0f;
  // Forgets the last position, so the next step begins a new measurement and does not count the
  // jump back as driving.
  hasLast_ = false;
}

void SandboxLog::FixedUpdate() {
  GameObject* c = car.get();
  if (!c) return;
  auto* drive = c->GetComponent<WheeledVehicleController>();
  Vec3 p = c->transform().position();
  if (hasLast_) {
    Vec3 d = p - last_;
    // Height is left out, so falling and bouncing do not add to the distance.
    d.y = 0.0f;
    if (Length(d) < 5.0f) distanceDriven += Length(d);  // a reset is no drive
  }
  last_ = p;
  hasLast_ = true;
  if (drive) {
    topSpeed = std::max(topSpeed, drive->speed);
    // A car with no wheels at all also has none on the ground, so it is kept from counting as
    // airborne.
    if (!drive->wheels().empty() && drive->groundedWheelCount() == 0) airTime += Time::deltaTime();
  }
}

namespace {
// The car's parts report one after another: once the car is back at the
// start, the rest of them are old news.
bool JustReset(const SandboxLog& l) {
  // A missing car counts as just reset, which makes the zones ignore the event before they touch
  // it.
  return !l.car || Distance(l.car->transform().position(), l.startPosition) < 1.0f;
}
}  // namespace

void SandboxLog::OnInterface(Painter& painter) {
  GameObject* c = car.get();
  auto* drive = c ? c->GetComponent<WheeledVehicleController>() : nullptr;
  // Without a car or its controller nothing is drawn.
  if (!drive) return;
  char line[200];
  std::snprintf(line, sizeof(line),
                "speed %.1f   top %.1f   driven %.0f   wheels %d/%zu   air %.1f s   water %d   out %d   resets %d",
                drive->speed, topSpeed, distanceDriven, drive->groundedWheelCount(), drive->wheels().size(), airTime,
                waterEntries, playAreaExits, resets);
  painter.DrawRect(Rect{Vec2(12.0f, 12.0f), Vec2(1000.0f, 34.0f)}, Color(0.0f, 0.0f, 0.0f, 0.45f));
  painter.DrawText(Rect{Vec2(20.0f, 18.0f), Vec2(990.0f, 26.0f)}, line, 20.0f, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void SandboxZone::OnTriggerEnter(Collider& other) {
  if (kind != Kind::Water || !other.gameObject().CompareTag("Player")) return;
  SandboxLog* l = log.get();
  // Chassis and cabin can each report the same plunge. The first report counts it and moves the
  // car to the start; the second finds it there and is dropped, so one dip adds one entry.
  if (!l || JustReset(*l)) return;
  ++l->waterEntries;
  l->ResetCar();
}

void SandboxZone::OnTriggerExit(Collider& other) {
  if (kind != Kind::PlayArea || !other.gameObject().CompareTag("Player")) return;
  SandboxLog* l = log.get();
  // The same check keeps the chassis and the cabin from counting one departure twice.
  if (!l || JustReset(*l)) return;
  ++l->playAreaExits;
  l->ResetCar();
}

void BuildPhysicsSandbox(Scene& scene) {
  Solid(scene, "Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f), Vec3(400.0f, 1.0f, 400.0f),
        Vec4(0.36f, 0.42f, 0.33f, 1.0f));
  // Straight ahead: a kerb, then a ramp to jump from.
  Solid(scene, "Kerb", Vec3(0.0f, 0.075f, 30.0f), Vec3(0.0f), Vec3(24.0f, 0.15f, 0.6f), Vec4(0.8f, 0.8f, 0.78f, 1));
  Ramp(scene, "Ramp", Vec3(0.0f, 0.0f, 70.0f), 8.0f, 14.0f, 2.5f);
  // To the right: a gentle long ramp onto a plateau.
  Ramp(scene, "LongRamp", Vec3(40.0f, 0.0f, 20.0f), 10.0f, 30.0f, 3.0f);
  Solid(scene, "Plateau", Vec3(40.0f, 1.5f, 70.0f), Vec3(0.0f), Vec3(10.0f, 3.0f, 20.0f), Vec4(0.5f, 0.48f, 0.44f, 1));

  // A pyramid of crates to drive into.
  auto crate = meshes::Box(Vec3(1.0f));
  auto wood = MakeMaterial(Vec4(0.62f, 0.45f, 0.25f, 1.0f));
  // Layers of 4 by 4, 3 by 3 and 2 by 2 make 29 crates. The 1.02 spacing leaves a small gap so
  // neighbours do not start in contact, and the half-unit shift per level centres each layer over
  // the one below.
  for (int level = 0; level < 3; ++level)
    for (int i = 0; i < 4 - level; ++i)
      for (int k = 0; k < 4 - level; ++k) {
        GameObject& box = scene.CreateObject("Crate");
        float offset = 0.5f * static_cast<float>(level);
        box.transform().SetPosition(Vec3(-20.0f + i * 1.02f + offset, 0.5f + level * 1.0f, 40.0f + k * 1.02f + offset));
        box.AddComponent<Rigidbody>().SetMass(30.0f);
        box.AddComponent<BoxCollider>();
        box.AddComponent<MeshRenderer>(crate, wood);
      }

  GameObject& sandbox = scene.CreateObject("Sandbox");
  auto& log = sandbox.AddComponent<SandboxLog>();
  // The car, the camera and later resets all take their place from this point. It lies above the
  // ground, so the car drops onto its suspension.
  log.startPosition = Vec3(0.0f, 0.6f, 0.0f);

  // Water to the left: a pool drawn as a flat sheet, a trigger reaching above it.
  GameObject& water = Volume(scene, "Water", Vec3(-45.0f, 0.5f, 10.0f), Vec3(30.0f, 1.5f, 30.0f));
  // The trigger spans y -0.25 to 1.25 and so takes in the ground's surface at 0; the sheet is
  // drawn at its middle, at 0.5.
  water.AddComponent<MeshRenderer>(meshes::Box(Vec3(30.0f, 0.05f, 30.0f)),
                                   MakeMaterial(Vec4(0.15f, 0.4f, 0.75f, 0.85f)));
  auto& wet = water.AddComponent<SandboxZone>();
  wet.kind = SandboxZone::Kind::Water;
  wet.log = log;

  // Reaches 150 to each side and from y -10 to 30, so a fall far below the ground counts as
  // leaving too.
  GameObject& area = Volume(scene, "PlayArea", Vec3(0.0f, 10.0f, 0.0f), Vec3(kPlayAreaSize, 40.0f, kPlayAreaSize));
  auto& bounds = area.AddComponent<SandboxZone>();
  bounds.kind = SandboxZone::Kind::PlayArea;
  bounds.log = log;

  GameObject& car = Car(scene, log.startPosition);
  // The zones were given the log before the car existed. That works because they look the car up
  // through the log when an event arrives.
  log.car = car;

  GameObject& camera = scene.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  // Starts 9 behind and 3.5 above the car, which faces +z, so the first frames already show it
  // from the rear.
  camera.transform().SetPosition(log.startPosition + Vec3(0.0f, 3.5f, -9.0f));
  camera.AddComponent<Camera>();
  camera.AddComponent<FollowCamera>().target = car;

  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>();
}

}  // namespace rb
