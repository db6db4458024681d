/*
 * Builds the player's plane complete with its missile, chase camera and on-screen controls, and
 * links them together. The root carries the rigid body, the capsule and the flight components,
 * while the visible airframe and propeller sit under a separate body object. Components are
 * created before whatever refers to them: the fan force before the controller and propeller, and
 * the controller, lock and throttle before the controls. The PlayerVehicle comes last and collects
 * references to the camera, controls, input components, sound and screen effect.
 */
#include "scenes/prefabs/PlanePrefab.h"

#include <limits>

#include "cameras/FollowCamera.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/MeshBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualJoystick.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/ControlsLayout.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/screens/ScreenBuilder.h"
#include "vehicles/PlaneController.h"
#include "vehicles/PlaneCrashDamage.h"
#include "vehicles/PlaneEngineFanForce.h"
#include "vehicles/PlaneFanRotator.h"
#include "vehicles/PlaneTargetLock.h"
#include "vehicles/PlaneThrottle.h"
#include "vehicles/PlayerVehicle.h"

namespace rb {

namespace {

using namespace prefab_parts;

constexpr Vec4 kRed{0.82f, 0.16f, 0.12f, 1.0f};
constexpr Vec4 kWhite{0.93f, 0.93f, 0.95f, 1.0f};
constexpr Vec4 kGlass{0.15f, 0.25f, 0.35f, 1.0f};
constexpr Vec4 kDark{0.18f, 0.18f, 0.2f, 1.0f};
constexpr Vec4 kSteel{0.6f, 0.62f, 0.65f, 1.0f};

// The plane's missile: pushed off by the launch impulse, then it flies on
// its own motor and turns onto the enemy in its cone.
const Prefab& PlaneMissile() {
  // The setup lambda only fills in a RocketSetup; Rocket builds the object from it. The prefab is
  // static, so the address that the controller stores stays valid.
  static const Prefab prefab{"PlaneMissile", [](GameObject& root) {
                               RocketSetup r;
                               r.tag = "PlaneMissile";
                               r.colliderRadius = 0.35f;
                               r.radius = 0.18f;
                               r.hullLength = 1.4f;
                               r.hullColor = kWhite;
                               r.warheadLength = 0.4f;
                               r.warheadAt = 0.9f;
                               r.warheadColor = kRed;
                               r.flameRadius = 0.15f;
                               r.flameLength = 0.6f;
                               r.flameAt = -1.0f;
                               r.trailTime = 0.8f;
                               r.trailWidth = 0.6f;
                               r.trailColor = Vec4(0.85f, 0.85f, 0.85f, 0.6f);
                               r.speed = 4500.0f;  // 90 units/s
                               r.damping = 3.0f;
                               r.noise = 2.0f;
                               r.lockCone = 0.6f;
                               r.distanceLock = 400;
                               r.durationLock = 5;
                               r.lifeTime = 6.0f;
                               r.damage = 150;
                               r.blast = &BlastEffect();
                               Rocket(root, r);
                             }};
  return prefab;
}

// Adds only the look of the plane; the capsule and the landing skid are set up in
// BuildPlanePrefab. Positions are relative to the body, whose origin is the middle of the
// fuselage.
void Airframe(Scene& scene, Transform* body) {
  // Fuselage along +Z, nose forward.
  Part(scene, "Fuselage", body, mesh::Capsule(0.75f, 7.0f, 12, 3), kWhite, Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
  Part(scene, "Stripe", body, mesh::Box(Vec3(1.52f, 0.3f, 5.2f)), kRed, Vec3(0.0f, 0.05f, 0.2f));
  Part(scene, "Cowling", body, mesh::Cylinder(0.8f, 1.0f, 14), kRed, Vec3(0.0f, 0.0f, 2.9f), Vec3(90.0f, 0.0f, 0.0f));
  Part(scene, "Canopy", body, mesh::Sphere(0.6f, 10, 6), kGlass, Vec3(0.0f, 0.6f, 0.6f));
  Part(scene, "WingL", body, mesh::Box(Vec3(4.6f, 0.16f, 1.6f)), kWhite, Vec3(-2.9f, -0.35f, 0.6f),
       Vec3(0.0f, 0.0f, 4.0f));
  Part(scene, "WingR", body, mesh::Box(Vec3(4.6f, 0.16f, 1.6f)), kWhite, Vec3(2.9f, -0.35f, 0.6f),
       Vec3(0.0f, 0.0f, -4.0f));
  Part(scene, "WingTipL", body, mesh::Box(Vec3(0.5f, 0.18f, 1.6f)), kRed, Vec3(-5.3f, -0.18f, 0.6f),
       Vec3(0.0f, 0.0f, 4.0f));
  Part(scene, "WingTipR", body, mesh::Box(Vec3(0.5f, 0.18f, 1.6f)), kRed, Vec3(5.3f, -0.18f, 0.6f),
       Vec3(0.0f, 0.0f, -4.0f));
  Part(scene, "Tailplane", body, mesh::Box(Vec3(3.6f, 0.12f, 1.0f)), kWhite, Vec3(0.0f, 0.15f, -3.6f));
  Part(scene, "Fin", body, mesh::Box(Vec3(0.14f, 1.4f, 1.2f)), kRed, Vec3(0.0f, 0.85f, -3.6f));
  for (float x : {-1.2f, 1.2f}) {
    // A wheel of radius 0.3 centred at -1.4 touches the ground at -1.7, and so does the tail
    // wheel: -1.45 less 0.25. Keep the two equal or the plane looks tilted when parked.
    Part(scene, "GearLeg", body, mesh::Box(Vec3(0.12f, 0.9f, 0.12f)), kDark, Vec3(x, -0.95f, 1.0f));
    Part(scene, "GearWheel", body, mesh::Cylinder(0.3f, 0.2f, 10), kDark, Vec3(x, -1.4f, 1.0f),
         Vec3(0.0f, 0.0f, 90.0f));
  }
  // The tail wheel, so the plane stands level on the runway.
  Part(scene, "TailStrut", body, mesh::Box(Vec3(0.1f, 1.0f, 0.1f)), kDark, Vec3(0.0f, -0.95f, -3.3f));
  Part(scene, "TailWheel", body, mesh::Cylinder(0.25f, 0.15f, 10), kDark, Vec3(0.0f, -1.45f, -3.3f),
       Vec3(0.0f, 0.0f, 90.0f));
  // Missiles under the wings.
  for (float x : {-2.4f, 2.4f})
    Part(scene, "PylonMissile", body, mesh::Cylinder(0.14f, 1.4f, 8), kSteel, Vec3(x, -0.7f, 0.8f),
         Vec3(90.0f, 0.0f, 0.0f));
}

// Creates the joystick, throttle lever, missile button and lock button on one canvas. The plane,
// lock and throttle components must already exist, and must outlive the canvas, because the
// callbacks hold plain pointers to them.
GameObject& Controls(Scene& scene, PlaneController& plane, PlaneTargetLock& lock, PlaneThrottle& keys, float throttle) {
  using namespace screen;
  namespace layout = controls_layout;
  GameObject& canvas = layout::ControlsCanvas(scene, "PlaneControls");
  Transform* c = &canvas.transform();
  GameObject& stick = Group(scene, "FlyJoystick", c, layout::Stick());
  stick.AddComponent<VirtualJoystick>().deadZone = 0.08f;

  // The throttle: a lever from closed (bottom) to full (top).
  Label(scene, "ThrottleLabel", c, "THROTTLE", layout::LeverLabel(), 18.0f);
  GameObject& lever = Group(scene, "Throttle", c, layout::Lever());
  Slider& slider = lever.AddComponent<Slider>();
  slider.direction = SliderDirection::BottomToTop;
  slider.fillColor = Color(0.95f, 0.6f, 0.1f, 0.9f);
  slider.showHandle = false;
  slider.cornerRadius = 12.0f;
  PlaneController* p = &plane;
  // Puts the lever in its starting place without calling the listener; BuildPlanePrefab passes the
  // same starting throttle to the plane itself.
  slider.SetValueWithoutNotify(throttle);
  slider.onValueChanged.AddListener(plane, [p](float value) { p->PlaneForward(value); });
  keys.Lever = slider;

  HoldButton(scene, "FireMissile", c, "MISSILE", "FireMissile", layout::MainButton(), Color(0.85f, 0.18f, 0.12f, 0.85f),
             24.0f);
  PlaneTargetLock* l = &lock;
  Button& lockButton = PressedBy(TapButton(scene, "LockTarget", c, "LOCK", layout::Slot(0),
                                           Color(0.2f, 0.55f, 0.9f, 0.9f), 18.0f, lock, [l] { l->ToggleLock(); }),
                                 "LockTarget");
  // Relies on the button having a child named "Caption" with a Text on it; neither lookup is
  // checked, so renaming that child would break this line.
  lock.caption = *lockButton.gameObject().transform().Find("Caption")->gameObject().GetComponent<Text>();
  return canvas;
}

}  // namespace

// Builds the plane at the given start and returns its root, which the scene owns. Only a heading
// is taken, so the plane begins level.
GameObject& BuildPlanePrefab(Scene& scene, const PlaneStart& start) {
  GameObject& root = scene.CreateObject("Plane");
  root.SetTag("Player");
  const Quat facing = Euler(0.0f, start.heading, 0.0f);
  root.transform().SetPositionAndRotation(start.position, facing);
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(900.0f);
  rb.SetDrag(0.25f);  // top speed at full throttle: 10 / 0.25 = 40 units/s
  rb.SetAngularDrag(8.0f);
  // Starts already moving along its nose, so a plane placed in the air doesn't begin from a
  // standstill.
  rb.SetVelocity(facing * vec3::forward * start.speed);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  // Axis 2 is Z, the line of the fuselage; the capsule is a little wider and longer than the drawn
  // hull of 0.75 by 7.0.
  capsule.SetDirection(2);
  capsule.SetRadius(0.8f);
  capsule.SetHeight(7.5f);
  // What it stands on: a skid as long as the wheelbase, down to the tyres.
  GameObject& gear = Child(scene, "Gear", &root.transform(), Vec3(0.0f, -(kPlaneRestHeight - 0.25f), -1.1f));
  gear.SetTag("Player");
  // The box is 0.5 tall and centred 0.25 above the rest height, so its underside is exactly
  // kPlaneRestHeight below the root. Lengthwise it runs from -3.5 to 1.3, taking in the tail wheel
  // at -3.3 and the main wheels at 1.0.
  SolidBox(gear, Vec3(2.6f, 0.5f, 4.8f));
  // Made early because the controller and the propeller's rotator both need a reference to this
  // one fan.
  auto& fan = root.AddComponent<PlaneEngineFanForce>();
  GameObject& sound = prefab_parts::EngineHum(scene, &root.transform(), {.volume = 0.35f});

  root.AddComponent<PlaneCrashDamage>();
  auto& plane = root.AddComponent<PlaneController>();
  plane.FanForce = fan;
  plane.missile = &PlaneMissile();
  plane.missileSpeedAdjustment = 1.0f;

  GameObject& body = Child(scene, "PlaneBody", &root.transform());
  body.SetTag("Player");
  Airframe(scene, &body.transform());
  plane.planeBody = body;
  // Sits at the fuselage's front end, half of 7.0, and hangs from the body so that it follows the
  // body's movements.
  GameObject& propeller = Child(scene, "Propeller", &body.transform(), Vec3(0.0f, 0.0f, 3.5f));
  Part(scene, "Spinner", &propeller.transform(), mesh::Cone(0.3f, 0.5f, 10), kSteel, Vec3(0.0f),
       Vec3(90.0f, 0.0f, 0.0f));
  Part(scene, "BladeA", &propeller.transform(), mesh::Box(Vec3(0.22f, 3.0f, 0.06f)), kDark, Vec3(0.0f));
  Part(scene, "BladeB", &propeller.transform(), mesh::Box(Vec3(3.0f, 0.22f, 0.06f)), kDark, Vec3(0.0f));
  propeller.AddComponent<PlaneFanRotator>().FanForce = fan;

  // Below the nose and ahead of the capsule, which ends at 3.75, so a missile's centre starts
  // outside the plane's own collider.
  GameObject& spawn = Child(scene, "MissileSpawn", &root.transform(), Vec3(0.0f, -0.9f, 4.2f));
  plane.missileSpawnLocation = spawn;
  // Smoke and fire stream from the engine behind the propeller.
  prefab_parts::DamageSmokeAndFire(scene, root, Vec3(0.0f, 0.3f, 2.6f), 0.9f);
  prefab_parts::BlobShadow(scene, root, Vec2(11.5f, 8.5f));
  layers::PutOnLayer(root, layers::kPlayer);

  // The offset is turned by the heading, so the camera starts behind the tail whichever way the
  // plane faces. Its 16 back and 4 up repeat the two distances passed after it; change them
  // together.
  ChaseCameraParts camera = ChaseCamera(scene, "PlaneCamera", root, start.position + facing * Vec3(0.0f, 4.0f, -16.0f),
                                        16.0f, 4.0f);
  camera.rig->follow = 5.0f;
  plane.mainCam = *camera.camera;

  auto& lock = root.AddComponent<PlaneTargetLock>();
  lock.plane = plane;
  auto& throttle = root.AddComponent<PlaneThrottle>();
  GameObject& controls = Controls(scene, plane, lock, throttle, start.throttle);
  // Needed because the lever was set silently: without this call the lever would show the starting
  // throttle while the plane had not been given it.
  plane.PlaneForward(start.throttle);

  auto& vehicle = root.AddComponent<PlayerVehicle>();
  vehicle.kind = PlayerVehicle::Kind::Plane;
  vehicle.Camera = camera.rig->gameObject();
  vehicle.Controls = controls;
  vehicle.InputReaders = {Ref<Component>(plane), Ref<Component>(lock), Ref<Component>(throttle)};
  vehicle.EngineSounds = {sound};
  vehicle.ScreenEffect = *camera.parts.effect;
  vehicle.ScreenEffectAnimator = *camera.parts.effectAnimator;
  return root;
}

}  // namespace rb
