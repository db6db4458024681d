/*
 * Builds a cargo plane from simple meshes, with the clips that move its ramp and landing gear and
 * a camera to look at it. BuildCargoPlanePrefab hangs fuselage, wing, tail and gear under one
 * root, then adds CargoPlaneController last and hands it the ramp's Animation and the gear's
 * Animator. The clips find what they move by name from the object carrying the animation
 * component, so the ramp must stay directly under the fuselage and the legs directly under the
 * gear object. The root's origin lies on the ground, nose toward +Z.
 */
#include "scenes/prefabs/CargoPlanePrefab.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/prefabs/PrefabParts.h"
#include "vehicles/BladeRotator.h"
#include "vehicles/CargoPlaneController.h"

namespace rb {

namespace {

using namespace prefab_parts;

constexpr Vec4 kHull{0.66f, 0.69f, 0.72f, 1.0f};
constexpr Vec4 kHullDark{0.5f, 0.53f, 0.56f, 1.0f};
constexpr Vec4 kGlass{0.1f, 0.14f, 0.2f, 1.0f};
constexpr Vec4 kDark{0.16f, 0.16f, 0.18f, 1.0f};
constexpr Vec4 kTyre{0.08f, 0.08f, 0.08f, 1.0f};
constexpr Vec4 kCargoBay{0.3f, 0.3f, 0.28f, 1.0f};

constexpr float kFuselageY = 4.6f;
constexpr float kFuselageRadius = 2.6f;
// The gear legs fold up into their pods by this much.
constexpr float kGearLift = 2.4f;

// One gear leg. The name serves twice, as the object's name and as the path in the gear clips, so
// both come from this table and cannot drift apart.
struct Leg {
  const char* name;
  Vec3 at;  // the leg's top in the gear frame
};
constexpr Leg kLegs[] = {
    {"NoseGear", {0.0f, 2.6f, 11.5f}}, {"MainGearL", {-2.4f, 2.6f, -1.0f}}, {"MainGearR", {2.4f, 2.6f, -1.0f}}};

// Adds one height curve per leg, running from `from` to `to` above the leg's extended height. Only
// component 1 (y) is animated, so x and z stay where the builder put them. Retracting takes a leg
// from 2.6 to 2.6 + 2.4 = 5.0.
void GearCurves(AnimationClip& clip, float from, float to, float length) {
  for (const Leg& leg : kLegs)
    clip.SetCurve(
        leg.name, AnimatedProperty::LocalPosition, 1,
        AnimationCurve({{0.0f, leg.at.y + from}, {length, leg.at.y + to}}, AnimationCurve::Interpolation::Smooth));
}

}  // namespace

AnimationClipPtr RampDoorsOpenClip() {
  auto clip = std::make_shared<AnimationClip>(CargoPlaneController::kRampClip, kRampTravel, WrapMode::ClampForever);
  // Component 0 is the pitch about the hinge. The first key equals the angle the ramp is built
  // with, so starting the clip causes no jump, and ClampForever holds the open angle after the
  // last key.
  clip->SetCurve(
      "Ramp", AnimatedProperty::LocalEulerAngles, 0,
      AnimationCurve({{0.0f, kRampClosedAngle}, {kRampTravel, kRampOpenAngle}}, AnimationCurve::Interpolation::Smooth));
  return clip;
}

AnimatorControllerPtr CargoGearController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "CargoGear";
  controller->AddParameter("GearUp", AnimatorParameterType::Bool);
  controller->AddParameter("GearDown", AnimatorParameterType::Bool);
  // Equal start and end offsets make this a still pose: it holds the legs extended until the first
  // retraction.
  auto rest = std::make_shared<AnimationClip>("GearRest", 0.1f, WrapMode::ClampForever);
  GearCurves(*rest, 0.0f, 0.0f, 0.1f);
  auto up = std::make_shared<AnimationClip>("GearRetract", kGearTravel, WrapMode::ClampForever);
  GearCurves(*up, 0.0f, kGearLift, kGearTravel);
  auto down = std::make_shared<AnimationClip>("GearExtend", kGearTravel, WrapMode::ClampForever);
  GearCurves(*down, kGearLift, 0.0f, kGearTravel);
  controller->AddState("Down", rest);
  controller->AddState("Retract", up);
  controller->AddState("Extend", down);
  // "Down" is only the starting state. After the first retraction the gear moves between "Retract"
  // and "Extend", and each clip holds its last pose. The flags are Bools and stay set until
  // changed, so a caller should clear one when setting the other; with both true the two states
  // would keep handing over to each other.
  controller->AddTransition("Down", "Retract", {{AnimatorCondition::Mode::If, "GearUp"}});
  controller->AddTransition("Extend", "Retract", {{AnimatorCondition::Mode::If, "GearUp"}});
  controller->AddTransition("Retract", "Extend", {{AnimatorCondition::Mode::If, "GearDown"}});
  controller->defaultState = "Down";
  return controller;
}

GameObject& BuildCargoPlanePrefab(Scene& scene, const Vec3& position, float heading, bool demo) {
  GameObject& root = scene.CreateObject("CargoPlane");
  root.transform().SetPositionAndRotation(position, Euler(0.0f, heading, 0.0f));
  Transform* r = &root.transform();

  // Fuselage along +Z, nose forward, the ramp at the tail.
  GameObject& fuselage = Child(scene, "Fuselage", r, Vec3(0.0f, kFuselageY, 0.0f));
  // Positions under `f` are relative to the fuselage centre 4.6 above the ground, while parts hung
  // on `r` count from the ground itself.
  Transform* f = &fuselage.transform();
  // The hull ends at the cargo bay; behind it the tail boom overhead, the
  // side walls and the floor frame the ramp opening.
  Part(scene, "Hull", f, mesh::Capsule(kFuselageRadius, 24.0f, 16, 4), kHull, Vec3(0.0f, 0.0f, 4.0f),
       Vec3(90.0f, 0.0f, 0.0f));
  Part(scene, "Belly", f, mesh::Box(Vec3(4.6f, 1.2f, 20.0f)), kHullDark, Vec3(0.0f, -2.0f, 2.0f));
  Part(scene, "Cockpit", f, mesh::Box(Vec3(3.2f, 0.7f, 1.4f)), kGlass, Vec3(0.0f, 1.4f, 14.3f),
       Vec3(-20.0f, 0.0f, 0.0f));
  Part(scene, "CargoBay", f, mesh::Box(Vec3(4.4f, 4.6f, 0.2f)), kCargoBay, Vec3(0.0f, -0.1f, -8.3f));
  // Its rear edge is at -11.9 - 3.7 = -15.6, exactly where the ramp hinges; change the length or
  // position of one and the other has to follow.
  Part(scene, "CargoFloor", f, mesh::Box(Vec3(4.4f, 0.25f, 7.4f)), kCargoBay, Vec3(0.0f, -2.25f, -11.9f));
  Part(scene, "TailBoom", f, mesh::Box(Vec3(4.8f, 2.5f, 8.2f)), kHull, Vec3(0.0f, 1.3f, -12.2f));
  // The walls' inner faces lie 2.3 - 0.15 = 2.15 from the middle, leaving an opening 4.3 wide, the
  // width of the ramp door.
  Part(scene, "RearWallL", f, mesh::Box(Vec3(0.3f, 4.8f, 7.4f)), kHull, Vec3(-2.3f, -0.1f, -11.9f));
  Part(scene, "RearWallR", f, mesh::Box(Vec3(0.3f, 4.8f, 7.4f)), kHull, Vec3(2.3f, -0.1f, -11.9f));
  Part(scene, "GearPodL", f, mesh::Box(Vec3(1.4f, 1.6f, 7.0f)), kHullDark, Vec3(-2.5f, -2.0f, -1.0f));
  Part(scene, "GearPodR", f, mesh::Box(Vec3(1.4f, 1.6f, 7.0f)), kHullDark, Vec3(2.5f, -2.0f, -1.0f));
  // The rear ramp hinges at the end of the cargo floor and swings down to the ground.
  GameObject& ramp = Child(scene, "Ramp", f, Vec3(0.0f, -2.3f, -15.6f), Vec3(kRampClosedAngle, 0.0f, 0.0f));
  // Shifted back by half its length so that its front edge lies on the hinge. Opened to -27
  // degrees, the far end drops 5 * sin(27°), about 2.27, from a hinge 4.6 - 2.3 = 2.3 up, and so
  // just reaches the ground.
  Part(scene, "Door", &ramp.transform(), mesh::Box(Vec3(4.3f, 0.25f, 5.0f)), kHullDark, Vec3(0.0f, 0.0f, -2.5f));
  // Slightly thicker than the door (0.27 against 0.25), so it shows on both faces instead of
  // flickering in the same plane.
  Part(scene, "Stripe", &ramp.transform(), mesh::Box(Vec3(3.2f, 0.27f, 0.3f)), Vec4(0.95f, 0.75f, 0.1f, 1.0f),
       Vec3(0.0f, 0.0f, -4.7f));
  auto& rampClips = fuselage.AddComponent<Animation>();
  rampClips.AddClip(RampDoorsOpenClip());

  // High wing with four engines, and a T-tail.
  GameObject& wing = Part(scene, "Wing", r, mesh::Box(Vec3(44.0f, 0.6f, 5.5f)), kHull, Vec3(0.0f, 7.4f, 1.5f));
  for (float x : {-14.0f, -7.5f, 7.5f, 14.0f}) {
    // The quarter turn about X points the cylinder's Y axis forward, so a positive y in the pod's
    // children means toward the nose.
    GameObject& pod = Part(scene, "Engine", &wing.transform(), mesh::Cylinder(1.0f, 4.2f, 14), kHullDark,
                           Vec3(x, -1.5f, 1.2f), Vec3(90.0f, 0.0f, 0.0f));
    Part(scene, "Intake", &pod.transform(), mesh::Cylinder(0.75f, 0.1f, 14), kDark, Vec3(0.0f, 2.12f, 0.0f));
    // The fan in the intake turns over at idle (the pod's Y is its axis).
    GameObject& fan = Child(scene, "Fan", &pod.transform(), Vec3(0.0f, 2.0f, 0.0f));
    Part(scene, "BladeA", &fan.transform(), mesh::Box(Vec3(1.3f, 0.05f, 0.18f)), kHull, Vec3(0.0f));
    Part(scene, "BladeB", &fan.transform(), mesh::Box(Vec3(0.18f, 0.05f, 1.3f)), kHull, Vec3(0.0f));
    auto& spin = fan.AddComponent<BladeRotator>();
    spin.Speed = 12.0f;
    spin.Step = 15.0f;
  }
  Part(scene, "Fin", r, mesh::Box(Vec3(0.6f, 8.0f, 5.0f)), kHull, Vec3(0.0f, 10.5f, -14.0f), Vec3(-12.0f, 0.0f, 0.0f));
  // Sits on the swept fin's tip: 4 units along a fin tilted 12 degrees lead to about y 14.4, z
  // -14.8.
  Part(scene, "Stabilizer", r, mesh::Box(Vec3(16.0f, 0.45f, 3.2f)), kHull, Vec3(0.0f, 14.4f, -15.0f));

  // Landing gear.
  GameObject& gear = Child(scene, "Gear", r);
  for (const Leg& leg : kLegs) {
    GameObject& g = Child(scene, leg.name, &gear.transform(), leg.at);
    // With the leg's top at 2.6, the tyre centres 2.0 below it and a radius of 0.6, the extended
    // wheels touch the ground at y 0.
    Part(scene, "Strut", &g.transform(), mesh::Box(Vec3(0.3f, 2.0f, 0.3f)), kDark, Vec3(0.0f, -1.0f, 0.0f));
    for (float dx : {-0.45f, 0.45f})
      Part(scene, "Tyre", &g.transform(), mesh::Cylinder(0.6f, 0.4f, 12), kTyre, Vec3(dx, -2.0f, 0.0f),
           Vec3(0.0f, 0.0f, 90.0f));
  }
  // Must be on the gear object itself, since the clips name the legs as its children.
  auto& animator = gear.AddComponent<Animator>();
  animator.controller = CargoGearController();

  // Solid hull, wing and tail so vehicles drive round the plane.
  struct Solid {
    Vec3 center, size;
  };
  for (const Solid& s :
       {Solid{{0.0f, kFuselageY, 0.0f}, {5.2f, 5.4f, 32.0f}}, Solid{{0.0f, 7.4f, 1.5f}, {44.0f, 0.6f, 5.5f}},
        Solid{{0.0f, 10.5f, -14.0f}, {0.6f, 8.0f, 5.0f}}}) {
    // Each box has its own child at the plane's origin, so the centres above are in the plane's
    // frame. The fin's box stays upright although the fin is tilted, and the ramp, legs and
    // stabilizer get no box here.
    GameObject& box = Child(scene, "Collider", r);
    auto& c = box.AddComponent<BoxCollider>();
    c.SetCenter(s.center);
    c.SetSize(s.size);
  }

  auto& controller = root.AddComponent<CargoPlaneController>();
  controller.LocalAnimator = animator;
  controller.RampDoors = rampClips;
  controller.DemoStart = demo;
  return root;
}

GameObject& BuildCargoPlaneCamera(Scene& scene, GameObject& cargoPlane) {
  // A view from behind and to the side, onto the ramp.
  GameObject& camera = scene.CreateObject("CargoPlaneCamera");
  camera.SetTag("MainCamera");
  const Transform& plane = cargoPlane.transform();
  // Both points are taken through the plane's transform, so the view suits any heading. The camera
  // is not parented to the plane: it is placed once and does not follow later moves.
  camera.transform().SetPosition(plane.TransformPoint(Vec3(16.0f, 6.0f, -34.0f)));
  camera.transform().LookAt(plane.TransformPoint(Vec3(0.0f, 3.5f, -8.0f)));
  camera.AddComponent<Camera>();
  return camera;
}

}  // namespace rb
