#include "scenes/prefabs/BusPrefab.h"

#include <string>
#include <vector>

#include "cameras/CamEffectDriver.h"
#include "cameras/CameraEffectComponent.h"
#include "cameras/ChaseCameraSwing.h"
#include "cameras/EnemyTapDetection.h"
#include "menus/IgnoreListenerVolume.h"
#include "menus/MusicGate.h"
#include "missions/GameManager.h"
#include "missions/MusicBed.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/HelicopterFlightController.h"
#include "platform/kit/Spin.h"
#include "platform/kit/WheeledVehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraScreenEffect.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VirtualButton.h"
#include "platform/ui/VirtualJoystick.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/ControlsLayout.h"
#include "scenes/prefabs/PrefabParts.h"
#include "scenes/screens/ScreenBuilder.h"
#include "shop/PreferenceColorChanger.h"
#include "shop/ShopCatalogue.h"
#include "shop/SuitDresser.h"
#include "sounds/GameSounds.h"
#include "vehicles/FlyingBusFunctions.h"
#include "vehicles/PlayerVehicle.h"
#include "vehicles/TransformationAudioDisabler.h"
#include "vehicles/TurnOnWindParticles.h"
#include "weapons/CameraShaker.h"
#include "weapons/Damage.h"
#include "weapons/Explosion.h"
#include "weapons/MoverBullet.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponLauncher.h"
#include "weapons/WeaponSystemManager.h"

namespace rb {

namespace {

// Paint.
constexpr Vec4 kYellow{0.98f, 0.78f, 0.12f, 1.0f};
constexpr Vec4 kGlass{0.12f, 0.18f, 0.26f, 1.0f};
constexpr Vec4 kRed{0.9f, 0.2f, 0.1f, 1.0f};
constexpr Vec4 kDark{0.2f, 0.2f, 0.22f, 1.0f};
constexpr Vec4 kTyre{0.1f, 0.1f, 0.1f, 1.0f};
constexpr Vec4 kSteel{0.55f, 0.57f, 0.6f, 1.0f};
constexpr Vec4 kWing{0.92f, 0.92f, 0.95f, 1.0f};

// The bus's measures, in the root's frame (the root stands on the road).
constexpr Vec3 kBodyAt{0.0f, 2.0f, 0.0f};
constexpr Vec3 kHull{2.6f, 2.6f, 9.0f};
constexpr float kWheelRadius = 0.55f;
constexpr float kWheelWidth = 0.4f;
constexpr float kSuspension = 0.35f;
constexpr float kAxleX = 1.25f, kAxleZ = 3.0f, kWheelTop = 1.0f;
// The folds of the wheels end before the rotors take over at 1.5 s; those of
// the guns and wings before they swap places at 1 s.
constexpr float kWheelFoldTime = 1.2f;
constexpr float kArmFoldTime = 0.9f;
constexpr Vec3 kRotorSpin{0.0f, 900.0f, 0.0f};  // degrees per second

using prefab_parts::Child;
using prefab_parts::kHeadlamp;
using prefab_parts::kHeadlampGlow;
using prefab_parts::kTaillamp;
using prefab_parts::kTaillampGlow;
using prefab_parts::Shape;
using prefab_parts::Trim;
namespace mesh = prefab_parts::mesh;

// The bus's parts cast no shadow of their own: the hull's covers them.
GameObject& Part(Scene& scene, const std::string& name, Transform* parent, MeshPtr mesh, const Vec4& color,
                 const Vec3& at, const Vec3& euler = Vec3(0.0f), const Vec3& glow = Vec3(0.0f)) {
  GameObject& go = Child(scene, name, parent, at, euler);
  Shape(go, std::move(mesh), color, glow).castShadows = false;
  return go;
}

// ---- Folding parts -------------------------------------------------------

// A pose of a folding part in its parent's frame.
struct Pose {
  Vec3 position;
  Vec3 euler;
  float extent = 1.0f;  // scale of the part's "Blades" child across, if it has one
};

void PoseCurves(AnimationClip& clip, const Pose& from, const Pose& to, float length, bool blades) {
  for (int axis = 0; axis < 3; ++axis) {
    clip.SetCurve("", AnimatedProperty::LocalPosition, axis,
                  AnimationCurve({{0.0f, from.position[axis]}, {length, to.position[axis]}},
                                 AnimationCurve::Interpolation::Smooth));
    clip.SetCurve(
        "", AnimatedProperty::LocalEulerAngles, axis,
        AnimationCurve({{0.0f, from.euler[axis]}, {length, to.euler[axis]}}, AnimationCurve::Interpolation::Smooth));
  }
  if (blades)
    for (int axis : {0, 2})
      clip.SetCurve("Blades", AnimatedProperty::LocalScale, axis,
                    AnimationCurve({{0.0f, from.extent}, {length, to.extent}}, AnimationCurve::Interpolation::Smooth));
}

// The shape change of a wheel, a gun or a wing: it rests in its ground pose,
// the trigger "AirMode" moves it to its air pose and "GroundMode" back.
AnimatorControllerPtr FoldController(const std::string& name, const Pose& ground, const Pose& air, float length,
                                     bool blades = false) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = name;
  controller->AddParameter("AirMode", AnimatorParameterType::Trigger);
  controller->AddParameter("GroundMode", AnimatorParameterType::Trigger);
  auto rest = std::make_shared<AnimationClip>(name + "Rest", 0.1f, WrapMode::ClampForever);
  PoseCurves(*rest, ground, ground, 0.1f, blades);
  auto out = std::make_shared<AnimationClip>(name + "ToAir", length, WrapMode::ClampForever);
  PoseCurves(*out, ground, air, length, blades);
  auto back = std::make_shared<AnimationClip>(name + "ToGround", length, WrapMode::ClampForever);
  PoseCurves(*back, air, ground, length, blades);
  controller->AddState("Ground", rest);
  controller->AddState("ToAir", out);
  controller->AddState("ToGround", back);
  controller->AddTransition("", "ToAir", {{AnimatorCondition::Mode::If, "AirMode"}});
  controller->AddTransition("", "ToGround", {{AnimatorCondition::Mode::If, "GroundMode"}});
  controller->defaultState = "Ground";
  return controller;
}

void Place(GameObject& go, const Pose& pose) {
  go.transform().SetLocalPosition(pose.position);
  go.transform().SetLocalEulerAngles(pose.euler);
}

// ---- Weapons -------------------------------------------------------------

AudioClipPtr Sound(const char* name) { return sounds::Get(name); }

// Every projectile of the bus carries this tag: a carrier ignores contact
// with its own tag, so a round that catches up with a grenade in flight does
// not set it off.
constexpr const char* kShotTag = "BusShot";

using prefab_parts::Burst;

// The blast of a grenade or a rocket: pushes what stands near, shakes the
// camera and booms. The hurt comes from the carrier's direct hit.
const Prefab& Blast() {
  static const Prefab prefab{"BusBlast", [](GameObject& root) {
                               auto& blast = root.AddComponent<Explosion>();
                               blast.Force = 3000;
                               blast.Radius = 9;
                               blast.Sounds = {Sound("Explosion")};
                               blast.ShakeForce = Vec3(0.0f, 3.0f, 0.0f);
                               Burst(root, Vec4(1.0f, 0.55f, 0.15f, 1.0f), 2.2f, 40, 9.0f, 0.9f);
                             }};
  return prefab;
}

const Prefab& MachineGunRound() {
  static const Prefab prefab{"BusMachineGunRound", [](GameObject& root) {
                               prefab_parts::Tracer(root, kShotTag, 140.0f, 6, 0.12f, 2, Vec4(1.0f, 0.85f, 0.3f, 1.0f));
                             }};
  return prefab;
}

const Prefab& HandleGunRound() {
  static const Prefab prefab{"BusHandleGunRound", [](GameObject& root) {
                               prefab_parts::Tracer(root, kShotTag, 160.0f, 12, 0.15f, 2, Vec4(0.5f, 0.9f, 1.0f, 1.0f));
                             }};
  return prefab;
}

// A lobbed grenade: thrown by force, falls under gravity, goes off on the
// first thing it touches (or after 3 s). Its burst hurts the enemies within
// 8 units, less the farther they stand; the blast it leaves pushes.
const Prefab& Grenade() {
  static const Prefab prefab{"BusGrenade", [](GameObject& root) {
                               root.SetTag(kShotTag);
                               auto& body = root.AddComponent<Rigidbody>();
                               body.SetMass(1.0f);
                               body.SetDrag(0.05f);
                               root.AddComponent<SphereCollider>().SetRadius(0.3f);
                               Shape(root, mesh::Sphere(0.3f, 8, 6), Vec4(0.25f, 0.35f, 0.2f, 1.0f));
                               auto& mover = root.AddComponent<MoverBullet>();
                               mover.RigidbodyProjectile = true;  // flies on the throw, nose along its path
                               mover.Lifetime = 4;
                               auto& damage = root.AddComponent<Damage>();
                               damage.DamageMultiplier = 60;
                               damage.Explosive = true;
                               damage.DamageRadius = 8.0f;
                               damage.ExplosionRadius = 0.0f;  // the blast effect does the pushing
                               damage.TimeActive = 3.0f;
                               damage.Effect = &Blast();
                               root.AddComponent<ObjectPool>();
                             }};
  return prefab;
}

// A seeking rocket with a smoke trail; its burst hurts what is near it.
const Prefab& Rocket() {
  static const Prefab prefab{"BusRocket", [](GameObject& root) {
                               prefab_parts::RocketSetup r;
                               r.tag = kShotTag;
                               r.radius = 0.18f;
                               r.hullLength = 1.2f;
                               r.hullColor = kSteel;
                               r.flameRadius = 0.16f;
                               r.trailWidth = 0.5f;
                               r.castShadows = false;
                               r.speed = 3500.0f;  // 70 units/s
                               r.noise = 4.0f;
                               r.distanceLock = 120;
                               r.durationLock = 10;
                               r.damage = 120;
                               r.blast = &Blast();
                               prefab_parts::Rocket(root, r);
                             }};
  return prefab;
}

struct LauncherSetup {
  const Prefab* round = nullptr;
  float fireRate = 0.05f;
  int ammo = 80;
  float reload = 1.2f;
  float spread = 1.0f;
  float force = 0.0f;  // >0: the projectile is thrown by force
  bool seeker = false;
  bool crosshair = false;
  const char* sound = "MachineGun";
};

WeaponController& Arm(GameObject& mount, const LauncherSetup& s, std::vector<Ref<GameObject>> points = {}) {
  auto& controller = mount.AddComponent<WeaponController>();
  controller.ShowCrosshair = s.crosshair;
  prefab_parts::LauncherSound(mount, s.fireRate);
  auto& launcher = mount.AddComponent<WeaponLauncher>();
  launcher.Missile = s.round;
  launcher.FireRate = s.fireRate;
  launcher.Ammo = launcher.AmmoMax = s.ammo;
  launcher.ReloadTime = s.reload;
  launcher.Spread = s.spread;
  launcher.RigidbodyProjectile = s.force > 0.0f;
  launcher.ForceShoot = s.force;
  launcher.Seeker = s.seeker;
  launcher.DistanceLock = 160.0f;
  launcher.TimeToLock = 0.5f;
  launcher.Muzzle = &prefab_parts::MuzzleFlashEffect();
  launcher.MuzzleLifeTime = 0.08f;
  launcher.ShakeForce = Vec3(0.0f, s.force > 0.0f || s.seeker ? 1.5f : 0.3f, 0.0f);
  launcher.SoundGun = {Sound(s.sound)};
  launcher.MissileOuter = std::move(points);
  launcher.ShowHUD = s.crosshair;
  launcher.ShowCrosshair = s.crosshair;
  launcher.IgnoreTag = {"Player"};
  return controller;
}

// ---- The bus -------------------------------------------------------------

void Dress(Scene& scene, Transform* body) {
  prefab_parts::Dress(
      scene, body,
      {Trim{"Windows", {0, 0.55f, 0.3f}, {2.66f, 0.8f, 7.6f}, kGlass},
       Trim{"Windscreen", {0, 0.45f, 4.2f}, {2.3f, 1.1f, 0.64f}, kGlass},
       Trim{"RearWindow", {0, 0.55f, -4.2f}, {2.2f, 0.8f, 0.64f}, kGlass},
       Trim{"RoofStripe", {0, 1.31f, 0}, {1.2f, 0.04f, 8.6f}, kRed},
       Trim{"SideStripeL", {-1.31f, -0.35f, 0}, {0.04f, 0.18f, 8.8f}, kRed},
       Trim{"SideStripeR", {1.31f, -0.35f, 0}, {0.04f, 0.18f, 8.8f}, kRed},
       Trim{"Door", {1.32f, -0.2f, 3.1f}, {0.05f, 1.9f, 1.0f}, kGlass},
       Trim{"FrontBumper", {0, -1.15f, 4.55f}, {2.7f, 0.35f, 0.2f}, kDark},
       Trim{"RearBumper", {0, -1.15f, -4.55f}, {2.7f, 0.35f, 0.2f}, kDark},
       Trim{"DestinationSign", {0, 1.05f, 4.52f}, {1.6f, 0.3f, 0.06f}, {0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.5f, 0.05f}},
       Trim{"HeadlightL", {-0.9f, -0.7f, 4.52f}, {0.45f, 0.3f, 0.1f}, kHeadlamp, kHeadlampGlow},
       Trim{"HeadlightR", {0.9f, -0.7f, 4.52f}, {0.45f, 0.3f, 0.1f}, kHeadlamp, kHeadlampGlow},
       Trim{"TaillightL", {-1.0f, -0.7f, -4.52f}, {0.35f, 0.3f, 0.1f}, kTaillamp, kTaillampGlow},
       Trim{"TaillightR", {1.0f, -0.7f, -4.52f}, {0.35f, 0.3f, 0.1f}, kTaillamp, kTaillampGlow}},
      false);
}

// A tyre with a hub; a display wheel also carries folded rotor blades.
void Tyre(Scene& scene, GameObject& wheel, bool blades) {
  Shape(wheel, mesh::Cylinder(kWheelRadius, kWheelWidth, 14), kTyre);
  Part(scene, "Hub", &wheel.transform(), mesh::Cylinder(kWheelRadius * 0.45f, kWheelWidth + 0.04f, 8), kSteel,
       Vec3(0.0f));
  if (!blades) return;
  GameObject& set = Child(scene, "Blades", &wheel.transform(), Vec3(0.0f, kWheelWidth * 0.5f + 0.05f, 0.0f));
  set.transform().SetLocalScale(Vec3(0.5f, 1.0f, 0.5f));
  Part(scene, "BladeA", &set.transform(), mesh::Box(Vec3(2.1f, 0.05f, 0.22f)), kSteel, Vec3(0.0f));
  Part(scene, "BladeB", &set.transform(), mesh::Box(Vec3(0.22f, 0.05f, 2.1f)), kSteel, Vec3(0.0f));
}

// Eight display wheels under the body: 0-3 stand where the driven wheels are,
// 4-7 are tucked under the floor. Taking off, each swings out beside the body,
// lies flat and spreads its blades; the spin then turns it as a rotor.
void DisplayWheels(Scene& scene, GameObject& body, FlyingBusFunctions& bus) {
  GameObject& wheels = Child(scene, "VisibleWheels", &body.transform());
  const float y = kWheelTop - kSuspension - kBodyAt.y;  // hub height in the body's frame
  struct Spot {
    Vec3 wheel, rotor;
  };
  const Spot spots[FlyingBusFunctions::kDisplayWheels] = {
      {{-kAxleX, y, kAxleZ}, {-2.35f, -0.7f, 3.45f}},       {{kAxleX, y, kAxleZ}, {2.35f, -0.7f, 3.45f}},
      {{-kAxleX, y, -kAxleZ}, {-2.35f, -0.7f, -3.45f}},     {{kAxleX, y, -kAxleZ}, {2.35f, -0.7f, -3.45f}},
      {{-0.75f, y + 0.2f, 1.2f}, {-2.35f, -0.7f, 1.15f}},   {{0.75f, y + 0.2f, 1.2f}, {2.35f, -0.7f, 1.15f}},
      {{-0.75f, y + 0.2f, -1.2f}, {-2.35f, -0.7f, -1.15f}}, {{0.75f, y + 0.2f, -1.2f}, {2.35f, -0.7f, -1.15f}}};
  for (int i = 0; i < FlyingBusFunctions::kDisplayWheels; ++i) {
    const Spot& s = spots[i];
    Pose ground{s.wheel, Vec3(0.0f, 0.0f, 90.0f), 0.5f};
    Pose air{s.rotor, Vec3(0.0f), 1.0f};
    GameObject& wheel = Child(scene, "DisplayWheel" + std::to_string(i), &wheels.transform());
    Place(wheel, ground);
    Tyre(scene, wheel, true);
    auto& animator = wheel.AddComponent<Animator>();
    animator.controller = FoldController("DisplayWheel" + std::to_string(i), ground, air, kWheelFoldTime, true);
    animator.SetEnabled(false);
    auto& spin = wheel.AddComponent<Spin>();
    spin.steps = kRotorSpin;
    spin.SetEnabled(false);
  }
  // Downwash under the rotors, blown up a moment after the take-off starts.
  GameObject& wind = Child(scene, "WindEffect", &wheels.transform(), Vec3(0.0f, -1.4f, 0.0f));
  wind.AddComponent<TurnOnWindParticles>().TimerCountDown = 1.2f;
  GameObject& gust = Child(scene, "Wind", &wind.transform(), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
  auto& dust = gust.AddComponent<ParticleSystem>();
  dust.emissionRate = 40.0f;
  dust.startLifetime = 0.7f;
  dust.startSpeed = 10.0f;
  dust.startSize = 1.2f;
  dust.endSize = 3.0f;
  dust.startColor = Vec4(0.85f, 0.85f, 0.8f, 0.35f);
  dust.endColor = Vec4(0.85f, 0.85f, 0.8f, 0.0f);
  dust.coneAngle = 60.0f;
  dust.emissive = false;
  gust.SetActive(false);
  wheels.SetActive(false);
  bus.VisibleWheels = wheels;
}

// The driven wheels: four suspension rays and the tyre models they roll.
void DrivenWheels(Scene& scene, GameObject& root, FlyingBusFunctions& bus) {
  prefab_parts::WheelSet set = prefab_parts::DrivenWheels(scene, root, "ActualWheels",
                                                          {kAxleX, kAxleZ, kWheelTop, kWheelRadius, kSuspension},
                                                          [&](GameObject& tyre) { Tyre(scene, tyre, false); });
  bus.ActualWheels = *set.models;
  bus.WheelColliders = *set.colliders;
}

// A side machine gun: folds down into the flank for flight.
GameObject& SideGun(Scene& scene, const char* name, Transform* body, float side) {
  Pose ground{Vec3(side * 1.55f, 0.05f, 1.6f), Vec3(0.0f)};
  Pose air{Vec3(side * 1.3f, -0.2f, 1.6f), Vec3(80.0f, 0.0f, 0.0f)};
  GameObject& gun = Child(scene, name, body);
  Place(gun, ground);
  Part(scene, "Housing", &gun.transform(), mesh::Box(Vec3(0.45f, 0.45f, 1.1f)), kDark, Vec3(0.0f));
  for (float dx : {-0.1f, 0.1f})
    Part(scene, "Barrel", &gun.transform(), mesh::Cylinder(0.06f, 1.2f, 6), kSteel, Vec3(dx, 0.0f, 1.05f),
         Vec3(90.0f, 0.0f, 0.0f));
  gun.AddComponent<Animator>().controller = FoldController(name, ground, air, kArmFoldTime);
  return gun;
}

// A wing: hangs folded against the flank, spreads level for flight.
GameObject& Wing(Scene& scene, const char* name, Transform* body, float side) {
  Pose ground{Vec3(side * 1.32f, 1.0f, 0.2f), Vec3(0.0f, 0.0f, side * -90.0f)};
  Pose air{ground.position, Vec3(0.0f, 0.0f, side * -4.0f)};
  GameObject& wing = Child(scene, name, body);
  Place(wing, ground);
  Part(scene, "Panel", &wing.transform(), mesh::Box(Vec3(3.4f, 0.14f, 1.7f)), kWing, Vec3(side * 1.7f, 0.0f, 0.0f));
  Part(scene, "Tip", &wing.transform(), mesh::Box(Vec3(0.1f, 0.5f, 1.2f)), kRed, Vec3(side * 3.4f, 0.2f, -0.2f));
  Part(scene, "Light", &wing.transform(), mesh::Sphere(0.12f, 6, 4),
       side < 0 ? Vec4(1, 0.1f, 0.1f, 1) : Vec4(0.1f, 1, 0.2f, 1), Vec3(side * 3.45f, 0.0f, 0.5f), Vec3(0.0f),
       side < 0 ? Vec3(0.9f, 0.05f, 0.05f) : Vec3(0.05f, 0.9f, 0.1f));
  wing.AddComponent<Animator>().controller = FoldController(name, ground, air, kArmFoldTime);
  return wing;
}

// The gunner on the roof hatch, who turns to the tapped enemy.
GameObject& Gunner(Scene& scene, Transform* body) {
  GameObject& gunner = Child(scene, "Gunner", body, Vec3(0.0f, 1.3f, -0.6f));
  Part(scene, "Hatch", &gunner.transform(), mesh::Cylinder(0.6f, 0.15f, 12), kDark, Vec3(0.0f, 0.05f, 0.0f));
  // Built in the everyday suit; the suit chosen in the shop replaces it.
  const Vec4 everyday = shop::SuitInfo(1).color;
  GameObject& torso = Part(scene, "Torso", &gunner.transform(), mesh::Capsule(0.28f, 0.9f, 8, 2), everyday,
                           Vec3(0.0f, 0.55f, 0.0f));
  Part(scene, "Head", &gunner.transform(), mesh::Sphere(0.2f, 8, 6), Vec4(0.85f, 0.65f, 0.5f, 1.0f),
       Vec3(0.0f, 1.15f, 0.0f));
  GameObject& helmet = Part(scene, "Helmet", &gunner.transform(), mesh::Sphere(0.22f, 8, 4), everyday,
                            Vec3(0.0f, 1.22f, 0.0f));
  gunner.AddComponent<SuitDresser>().Parts = {Ref<MeshRenderer>(torso.GetComponent<MeshRenderer>()),
                                              Ref<MeshRenderer>(helmet.GetComponent<MeshRenderer>())};
  GameObject& gun = Child(scene, "HandleMachineGun", &gunner.transform(), Vec3(0.0f, 0.8f, 0.45f));
  Part(scene, "Receiver", &gun.transform(), mesh::Box(Vec3(0.22f, 0.24f, 0.7f)), kDark, Vec3(0.0f));
  Part(scene, "Barrel", &gun.transform(), mesh::Cylinder(0.05f, 1.0f, 6), kSteel, Vec3(0.0f, 0.0f, 0.75f),
       Vec3(90.0f, 0.0f, 0.0f));
  Part(scene, "Handles", &gun.transform(), mesh::Box(Vec3(0.5f, 0.06f, 0.06f)), kSteel, Vec3(0.0f, 0.0f, -0.4f));
  return gunner;
}

// The weapon mounts: children of the body where the launchers sit, with their
// controllers when the weapon system is part of the build (named mount points
// that fire nothing otherwise).
void Weapons(Scene& scene, GameObject& body, GameObject& gunner, FlyingBusFunctions& bus) {
  Transform* b = &body.transform();
  // A and B fire from the side gun mounts (the wings take their place in
  // flight, the muzzles stay); C and D are the chin guns under the bumper.
  GameObject& a = Child(scene, "MachineGunA", b, Vec3(-1.55f, 0.05f, 2.8f));
  GameObject& bb = Child(scene, "MachineGunB", b, Vec3(1.55f, 0.05f, 2.8f));
  GameObject& c = Child(scene, "MachineGunC", b, Vec3(-0.7f, -1.05f, 4.75f));
  GameObject& d = Child(scene, "MachineGunD", b, Vec3(0.7f, -1.05f, 4.75f));
  for (GameObject* chin : {&c, &d})
    Part(scene, "Barrel", &chin->transform(), mesh::Cylinder(0.07f, 0.6f, 6), kSteel, Vec3(0.0f, 0.0f, -0.2f),
         Vec3(90.0f, 0.0f, 0.0f));
  GameObject& pod = Part(scene, "RocketPod", b, mesh::Box(Vec3(1.3f, 0.45f, 1.4f)), kDark, Vec3(0.0f, 1.55f, 2.6f));
  GameObject& rockets = Child(scene, "RocketLauncher", &pod.transform(), Vec3(0.0f, 0.0f, 0.75f),
                              Vec3(-3.0f, 0.0f, 0.0f));
  std::vector<Ref<GameObject>> tubes;
  for (float dx : {-0.35f, 0.35f}) {
    GameObject& tube = Part(scene, "Tube", &rockets.transform(), mesh::Cylinder(0.18f, 0.3f, 8), kSteel,
                            Vec3(dx, 0.0f, 0.0f), Vec3(90.0f, 0.0f, 0.0f));
    tubes.emplace_back(tube);
  }
  GameObject& ga = Child(scene, "GrenadeLauncherA", b, Vec3(-0.9f, 1.5f, -3.7f), Vec3(-22.0f, 0.0f, 0.0f));
  GameObject& gb = Child(scene, "GrenadeLauncherB", b, Vec3(0.9f, 1.5f, -3.7f), Vec3(-22.0f, 0.0f, 0.0f));
  for (GameObject* g : {&ga, &gb})
    Part(scene, "Mortar", &g->transform(), mesh::Cylinder(0.2f, 0.7f, 8), kDark, Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
  GameObject& handle = gunner.transform().Find("HandleMachineGun")->gameObject();
  LauncherSetup gun{&MachineGunRound()};
  bus.MachineGunAController = Arm(a, gun);
  bus.MachineGunBController = Arm(bb, gun);
  bus.MachineGunCController = Arm(c, gun);
  bus.MachineGunDController = Arm(d, gun);
  LauncherSetup grenade{&Grenade(), 0.35f, 6, 2.5f, 3.0f, 1500.0f, false, false, "Cannon"};
  bus.GrenadeLauncherAController = Arm(ga, grenade);
  bus.GrenadeLauncherBController = Arm(gb, grenade);
  LauncherSetup rocket{&Rocket(), 0.5f, 4, 3.0f, 0.5f, 0.0f, true, true, "Rocket"};
  bus.RocketLauncherController = Arm(rockets, rocket, tubes);
  LauncherSetup handleGun{&HandleGunRound(), 0.08f, 40, 1.5f, 0.6f, 0.0f, false, false, "MachineGun"};
  bus.HandleMachineGunController = Arm(handle, handleGun);
}

GameObject& SoundHolder(Scene& scene, const char* name, Transform* parent, GameObject& music) {
  GameObject& holder = Child(scene, name, parent);
  auto& source = holder.AddComponent<AudioSource>();
  source.clip = sounds::Get("Transformation");
  source.playOnAwake = true;
  prefab_parts::VehicleSound(source);
  prefab_parts::FollowEffectsSwitch(source);
  holder.AddComponent<TransformationAudioDisabler>().BGM = music;
  holder.SetActive(false);
  return holder;
}

}  // namespace

GameObject& BuildMissionMusic(Scene& scene) {
  GameObject& gate = scene.CreateObject("MusicGate");
  gate.AddComponent<MusicGate>();
  GameObject& music = scene.CreateObject("BGM", &gate.transform());
  music.SetActive(false);
  auto& source = music.AddComponent<AudioSource>();
  source.clip = sounds::Get("MissionMusic");
  source.loop = true;
  source.volume = 0.6f;
  source.group = AudioGroup::Music;
  music.AddComponent<IgnoreListenerVolume>();
  music.AddComponent<MusicBed>();
  return music;
}

namespace {

// ---- On-screen controls --------------------------------------------------

using prefab_parts::HoldButton;
using prefab_parts::PressedBy;
using prefab_parts::TapButton;

GameObject& Controls(Scene& scene, FlyingBusFunctions& bus) {
  using namespace screen;
  namespace layout = controls_layout;
  GameObject& canvas = layout::ControlsCanvas(scene, "BusControls");
  Transform* c = &canvas.transform();
  FlyingBusFunctions* b = &bus;

  GameObject& ground = Group(scene, "GroundControls", c, layout::Stick());
  GameObject& driveStick = FullScreen(scene, "DriveJoystick", &ground.transform());
  driveStick.AddComponent<VirtualJoystick>().deadZone = 0.08f;
  bus.GroundControls = ground;

  GameObject& air = FullScreen(scene, "AirControls", c);
  GameObject& flyStick = Group(scene, "FlyJoystick", &air.transform(), layout::Stick());
  flyStick.AddComponent<VirtualJoystick>().deadZone = 0.08f;
  GameObject& liftStick = Group(scene, "LiftJoystick", &air.transform(), layout::Lever());
  auto& lift = liftStick.AddComponent<VirtualJoystick>();
  lift.useHorizontal = false;
  lift.verticalAxis = "Lift";
  lift.deadZone = 0.1f;
  lift.color = Color(0.6f, 0.9f, 1.0f, 0.25f);
  Label(scene, "LiftLabel", &air.transform(), "LIFT", layout::LeverLabel(), 18.0f);
  air.SetActive(false);
  bus.AirControls = air;

  const Color gunRed(0.85f, 0.18f, 0.12f, 0.85f);
  bus.GroundMachineGunsButton = HoldButton(scene, "GroundMachineGunsButton", c, "GUNS", "FireMachineGuns",
                                           layout::MainButton(), gunRed, 26.0f)
                                    .gameObject();
  GameObject& airGuns = HoldButton(scene, "AirMachineGunsButton", c, "GUNS", "FireMachineGuns", layout::MainButton(),
                                   Color(0.15f, 0.45f, 0.9f, 0.85f), 26.0f)
                            .gameObject();
  airGuns.SetActive(false);
  bus.AirMachineGunsButton = airGuns;
  HoldButton(scene, "FireHandleGun", c, "FRONT", "FireHandleGun", layout::Slot(0), Color(0.85f, 0.45f, 0.12f, 0.85f),
             24.0f);

  auto tap = [&](const std::string& name, const std::string& caption, int slot, const Color& color,
                 std::function<void()> call, const char* input) {
    return &PressedBy(TapButton(scene, name, c, caption, layout::Slot(slot), color, 20.0f, bus, std::move(call)), input)
                .gameObject();
  };
  tap(
      "FireRocket", "ROCKET", 1, Color(0.55f, 0.2f, 0.5f, 0.9f), [b] { b->FireRocket(); }, "FireRocket");
  tap(
      "FireGrenades", "GRENADE", 2, Color(0.3f, 0.5f, 0.25f, 0.9f), [b] { b->FireGrenades(); }, "FireGrenades");
  // One key flies and lands: it presses whichever of the two buttons shows.
  bus.AirModeButton = *tap(
      "AirMode", "FLY", 3, Color(0.2f, 0.6f, 0.95f, 0.9f), [b] { b->AirMode(); }, "ToggleFlight");
  GameObject* land = tap(
      "GroundMode", "DRIVE", 3, Color(0.95f, 0.65f, 0.1f, 0.9f), [b] { b->GroundMode(); }, "ToggleFlight");
  land->SetActive(false);
  bus.GroundModeButton = *land;
  return canvas;
}

GameObject& Build(Scene& scene, GameObject* music, GameManager* gm) {
  GameObject& root = scene.CreateObject("BusPlayer");
  root.SetTag("Player");
  auto& bus = root.AddComponent<FlyingBusFunctions>();

  // The ground settings: the scene starts the bus on its wheels.
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(FlyingBusFunctions::kGroundMass);
  rb.SetDrag(FlyingBusFunctions::kGroundDrag);
  rb.SetAngularDrag(FlyingBusFunctions::kGroundAngularDrag);
  rb.SetCenterOfMass(Vec3(0.0f, 0.9f, 0.0f));
  bus.BusRigidbody = rb;

  GameObject& body = Child(scene, "Body", &root.transform(), kBodyAt);
  body.SetTag("Player");
  // Panels and trim as two submeshes, so the shop's paint-and-trim variants
  // both show; "CurrentBus" picks the variant when the bus wakes.
  MeshRenderer& hull = Shape(body, shop::BusBodyMesh(kHull), kYellow);
  hull.SetMaterials({hull.sharedMaterials().front(), MakeMaterial(kRed)});
  body.AddComponent<PreferenceColorChanger>(shop::AllBusVariantMaterials());
  Dress(scene, &body.transform());
  bus.BusBody = body;

  // One body collider per mode: the flying shape is wider, over the rotors.
  GameObject& drive = Child(scene, "DriveCollider", &root.transform(), kBodyAt);
  drive.SetTag("Player");
  auto& driveBox = drive.AddComponent<BoxCollider>();
  driveBox.SetSize(kHull);
  bus.DriveCollider = driveBox;
  GameObject& flight = Child(scene, "FlightCollider", &root.transform(), kBodyAt);
  flight.SetTag("Player");
  auto& flightBox = flight.AddComponent<BoxCollider>();
  flightBox.SetSize(Vec3(5.6f, kHull.y, kHull.z));
  flightBox.SetEnabled(false);
  bus.FlightCollider = flightBox;

  DrivenWheels(scene, root, bus);
  DisplayWheels(scene, body, bus);
  bus.LeftMachineGun = SideGun(scene, "LeftMachineGun", &body.transform(), -1.0f);
  bus.RightMachineGun = SideGun(scene, "RightMachineGun", &body.transform(), 1.0f);
  bus.LeftWing = Wing(scene, "LeftWing", &body.transform(), -1.0f);
  bus.RightWing = Wing(scene, "RightWing", &body.transform(), 1.0f);
  GameObject& gunner = Gunner(scene, &body.transform());
  Weapons(scene, body, gunner, bus);

  auto& driveController = root.AddComponent<WheeledVehicleController>();
  bus.DriveController = driveController;
  auto& flightController = root.AddComponent<HelicopterFlightController>();
  flightController.visualBody = body;
  flightController.SetEnabled(false);
  bus.FlightController = flightController;

  // The rotor sound: the one audio source on the root, which the bus takes
  // as its flying sound and switches with the mode.
  auto& rotor = root.AddComponent<AudioSource>();
  rotor.clip = sounds::Get("RotorLoop");
  rotor.loop = true;
  rotor.volume = 0.5f;
  prefab_parts::VehicleSound(rotor);
  prefab_parts::FollowEffectsSwitch(rotor);
  rotor.SetEnabled(false);
  // A hurt bus smokes, then burns, from its engine at the back of the roof.
  prefab_parts::DamageSmokeAndFire(scene, root, kBodyAt + Vec3(0.0f, 1.4f, -3.6f), 1.2f);
  prefab_parts::BlobShadow(scene, root, Vec2(4.2f, 11.6f));
  // The engine hums while the bus is on its wheels: it sits with them.
  GameObject& hum = prefab_parts::EngineHum(scene, &bus.ActualWheels->transform());

  GameObject& tunes = music ? *music : BuildMissionMusic(scene);
  bus.TransformAudio = SoundHolder(scene, "TransformAudio", &root.transform(), tunes);
  bus.TransformReverseAudio = SoundHolder(scene, "TransformReverseAudio", &root.transform(), tunes);

  // The chase camera hangs from a pivot at the bus's centre, which a swipe
  // swings round the bus.
  GameObject& pivot = Child(scene, "CameraPivot", &root.transform());
  pivot.AddComponent<ChaseCameraSwing>();
  GameObject& camera = Child(scene, "MainCamera", &pivot.transform(), Vec3(0.0f, 12.0f, -18.0f),
                             Vec3(20.0f, 0.0f, 0.0f));
  prefab_parts::VehicleCameraParts view = prefab_parts::VehicleCamera(camera);
  auto& taps = root.AddComponent<EnemyTapDetection>();
  taps.Gunner = gunner;
  taps.Gun = gunner.transform().Find("HandleMachineGun")->gameObject();
  if (gm) {
    gm->CamEffect = *view.effect;
    gm->CamEffectAnimator = *view.effectAnimator;
  }

  layers::PutOnLayer(root, layers::kPlayer);
  auto& vehicle = root.AddComponent<PlayerVehicle>();
  vehicle.kind = PlayerVehicle::Kind::Bus;
  vehicle.Camera = pivot;
  vehicle.Controls = Controls(scene, bus);
  vehicle.InputReaders = {Ref<Component>(bus), Ref<Component>(taps), Ref<Component>(flightController)};
  vehicle.Wheels = driveController;
  vehicle.EngineSounds = {hum};
  vehicle.ScreenEffect = *view.effect;
  vehicle.ScreenEffectAnimator = *view.effectAnimator;
  return root;
}

}  // namespace

GameObject& BuildBusPrefab(Scene& scene, GameManager& gm, GameObject* music) {
  GameObject& bus = Build(scene, music, &gm);
  bus.SetActive(false);  // the game manager places it, then wakes it
  return bus;
}

GameObject& BuildBusPrefab(Scene& scene, GameObject* music) { return Build(scene, music, nullptr); }

GameObject& BuildWeaponServices(Scene& scene) {
  GameObject& services = scene.CreateObject("WeaponSystem");
  services.AddComponent<ObjectPoolManager>();
  services.AddComponent<TargetFinder>();
  services.AddComponent<CameraShaker>();
  services.AddComponent<WeaponSystemManager>();
  return services;
}

}  // namespace rb
