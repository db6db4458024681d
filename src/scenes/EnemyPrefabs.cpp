/*
 * Builds enemies, their shots, effects, traffic cars and prisoners out of simple meshes and
 * components. A Prefab here is a name plus a function that fills in a root object; EnemyPrefab
 * merges a variant's tuning with its kind's defaults, turns the result into a cache key and keeps
 * one Prefab per key, whose function goes through BuildKind to the builder of that kind. A builder
 * makes the object tree first and adds the brain and health components last, because those hold
 * references to the parts. Meshes, animator controllers and prefabs sit in static caches for the
 * whole run, so callers may keep their addresses. Child names are part of the contract, since
 * animation clips find parts by path.
 */
#include "scenes/EnemyPrefabs.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "enemies/CarShooter.h"
#include "enemies/EnemyCarAI.h"
#include "enemies/EnemyContext.h"
#include "enemies/EnemyFireGroundedRobot.h"
#include "enemies/EnemyMissileObject.h"
#include "enemies/EnemyOrb.h"
#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/FlyingEnemyAI.h"
#include "enemies/GroundEnemyAI.h"
#include "enemies/MuscleCarAI.h"
#include "enemies/MuscleCarHealthFunctionality.h"
#include "enemies/OrbMover.h"
#include "enemies/PrisonerAnimation.h"
#include "enemies/RobotFootSteps.h"
#include "enemies/TowerGun.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/kit/LookAt.h"
#include "platform/kit/MeshExploder.h"
#include "platform/kit/Spin.h"
#include "platform/kit/TrafficVehicleDriver.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/Layers.h"
#include "scenes/PrefabParts.h"

#if ROTORBUS_HAVE_SOUNDBANK
#include "platform/audio/SoundBank.h"
#endif

namespace rb {

namespace prefab_parts {

// Removes its object a set time after it starts (effects nobody else removes).
class RemoveAfter : public Component {
 public:
  // Read once, in Start, so it has to be set before then; the effect builders set it right after
  // adding the component.
  float seconds = 2.0f;
  void Start() override { Destroy(gameObject(), seconds); }
};

// Points the look-at component on its object at the mission's player: a
// template cannot name the scene's player itself.
class AimAtActivePlayer : public Component {
 public:
  void Start() override {
    // A target that is already set is kept. The player is looked up once, in Start, so this
    // component does not follow a later change of player.
    if (auto* look = GetComponent<LookAt>(); look && !look->target) look->target = enemy::ActivePlayer();
  }
};

// Spins the shooting car's wheels while its gun says they roll (TireStart).
class ShooterWheels : public Component {
 public:
  std::vector<Ref<Spin>> wheels;
  // Compares before it switches, so a wheel's Spin is enabled or disabled just when the state
  // changes and not on every frame. Without a CarShooter on the object the wheels count as
  // stopped, and wheels that no longer exist are skipped.
  void Update() override {
    auto* shooter = GetComponent<CarShooter>();
    bool rolling = shooter && shooter->TireStart;
    for (const Ref<Spin>& wheel : wheels)
      if (wheel && wheel->enabled() != rolling) wheel->SetEnabled(rolling);
  }
};

}  // namespace prefab_parts

namespace {

using prefab_parts::AimAtActivePlayer;
using prefab_parts::RemoveAfter;
using prefab_parts::ShooterWheels;

// ---- Shared pieces -------------------------------------------------------

// Meshes and materials are shared by every copy of a template (and with the
// vehicles' parts of the same look): one upload, and the renderer batches them
// together.
MeshPtr CachedMesh(const std::string& key, const std::function<MeshPtr()>& make) {
  // A hit returns the stored mesh without calling make, so the key has to spell out every number
  // that shapes the mesh. Two shapes under one key would both get the mesh that was asked for
  // first.
  static std::map<std::string, MeshPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  return cache[key] = make();
}

// Writes the numbers with six decimals, so Key("raised", {2, 0.9, 4.3}) gives
// "raised2.000000,0.900000,4.300000". Values that differ only beyond the sixth decimal share a
// key.
std::string Key(const char* kind, Vec3 v) {
  return std::string(kind) + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

using prefab_parts::Child;
using prefab_parts::mesh::Box;
using prefab_parts::mesh::Wedge;
// The mesh stands along its local y axis with its middle at the origin: the 4 high flag pole is
// placed at y 2 to stand on the ground. Barrels are turned 90 degrees about x to point forward,
// tyres 90 degrees about z to lie along the axle.
MeshPtr Cylinder(float radius, float height, int segments = 10) {
  return prefab_parts::mesh::Cylinder(radius, height, segments);
}
MeshPtr Cone(float radius, float height) { return prefab_parts::mesh::Cone(radius, height, 10); }
MeshPtr Sphere(float radius) { return prefab_parts::mesh::Sphere(radius, 10, 6); }

// A box raised `lift` above its object's origin: for a body drawn by a renderer
// on an object whose origin is on the road.
MeshPtr RaisedBox(Vec3 size, float lift) {
  // The lift is part of the key because Merge bakes the offset into the vertices: the same box at
  // two heights is two meshes.
  return CachedMesh(Key("raised", size) + std::to_string(lift), [size, lift] {
    return meshes::Merge({{meshes::Box(size), TRS(Vec3(0.0f, lift, 0.0f), kIdentity, Vec3(1.0f))}});
  });
}

MaterialPtr Paint(Vec4 color) { return prefab_parts::Paint(color); }
MaterialPtr Glow(Vec4 color) { return prefab_parts::Paint(color, Vec3(color) * 0.8f); }

// One material stands for everything destroyed, so changing its colour at run time would change
// every burnt part at once.
MaterialPtr Burnt() {
  static MaterialPtr burnt = MakeMaterial(Vec4(0.09f, 0.08f, 0.08f, 1.0f), "Destroyed");
  return burnt;
}

const Vec4 kSteel{0.32f, 0.34f, 0.38f, 1.0f};
const Vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
const Vec4 kTyre{0.07f, 0.07f, 0.07f, 1.0f};
const Vec4 kGlass{0.15f, 0.22f, 0.3f, 1.0f};
const Vec4 kRedGlow{1.0f, 0.15f, 0.1f, 1.0f};

// The offset and rotation go on the new child, not into the mesh, which lets parts in different
// places share one mesh. It returns the renderer rather than the object, so a builder can pass a
// body on to CarHealth.
template <class R = MeshRenderer>
R& Shape(GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material,
         Vec3 position = Vec3(0.0f), Vec3 euler = Vec3(0.0f)) {
  GameObject& go = Child(parent, name, position, euler);
  return go.AddComponent<R>(std::move(mesh), std::move(material));
}

// Built without the sound bank, this gives a null clip for every name, and the sound fields filled
// from it stay null.
AudioClipPtr Sound([[maybe_unused]] const char* name) {
#if ROTORBUS_HAVE_SOUNDBANK
  return SoundBank::Get(name);
#else
  return nullptr;
#endif
}

// Stays silent until some component plays a clip through it, because playOnAwake is off.
AudioSource& Speaker(GameObject& go) {
  auto& source = go.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.spatialBlend = 1.0f;
  source.minDistance = 8.0f;
  source.maxDistance = 250.0f;
  return source;
}

// The bar floats above the enemy and turns to the camera; child 0 is the bar,
// child 1 the aiming reticle shown when the player taps this enemy.
struct HealthBar {
  // Both pointers refer to objects in the tree just built. The struct owns nothing and merely
  // carries them from MakeHealthBar to the health component within one builder.
  GameObject* canvas;
  Slider* slider;
};

// Height is measured from the object passed in, so the flying kinds pass their raised child and
// get the bar above the hull instead of above the ground.
HealthBar MakeHealthBar(GameObject& root, float height, float width = 2.4f) {
  GameObject& canvasObject = Child(root, "HealthCanvas", Vec3(0.0f, height, 0.0f));
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.renderMode = CanvasMode::WorldSpace;
  canvas.faceCamera = true;
  canvas.worldUnitsPerUnit = 0.01f;
  auto& rect = canvasObject.AddComponent<RectTransform>();
  // Canvas units are hundredths of a world unit, hence the factor of 100: a width of 2.4 becomes
  // 240 canvas units, which at 0.01 is 2.4 world units again.
  rect.sizeDelta = Vec2(width * 100.0f, 30.0f);

  GameObject& barObject = Child(canvasObject, "HealthSlider");
  barObject.AddComponent<RectTransform>().Stretch();
  auto& slider = barObject.AddComponent<Slider>();
  // The bar is for display: it takes no input and lets pointers pass through to what lies behind
  // it.
  slider.interactable = false;
  slider.raycastTarget = false;
  slider.fillColor = Color(0.9f, 0.16f, 0.12f, 1.0f);
  slider.cornerRadius = 6.0f;

  // Has to be created after the bar, since its place as child 1 comes from the order of these
  // Child calls.
  GameObject& reticle = Child(canvasObject, "AimingReticle");
  reticle.AddComponent<RectTransform>().Place(Vec2(0.5f, 0.5f), Vec2(0.0f, 90.0f), Vec2(120.0f, 120.0f));
  auto& ring = reticle.AddComponent<Image>();
  ring.color = Color(1.0f, 0.85f, 0.1f, 0.8f);
  // Half of the 120 unit side, which rounds the square into a full disc.
  ring.cornerRadius = 60.0f;
  ring.raycastTarget = false;
  reticle.SetActive(false);
  return {&canvasObject, &slider};
}

// The layer belongs to the object, not to the collider, so a hull added to the same object shares
// it. On the cars, the ground robot and the drone that object is the root; on gun posts and towers
// it is the turret.
BoxCollider& Zone(GameObject& go, Vec3 size, Vec3 center = Vec3(0.0f)) {
  layers::ApplyEnemyLayerMatrix();
  go.SetLayer(layers::kEnemy);
  auto& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  box.SetIsTrigger(true);
  return box;
}

// Leaves the object's layer and the trigger flag as they are, in contrast to Zone.
BoxCollider& Solid(GameObject& go, Vec3 size, Vec3 center) {
  auto& box = go.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  return box;
}

// Enemies that only move by navigation carry no rigid body: their colliders
// follow the transform as moved static colliders, so the attack zones of a
// crowd of enemies never pair with each other (only bodies report contacts).
// Those that physics must take over later (the knocked-out robot) or that push
// through traffic get a kinematic body.
Rigidbody& KinematicBody(GameObject& go, float mass) {
  auto& body = go.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetIsKinematic(true);  // gravity stays on for when physics takes it over
  return body;
}

// The callers here leave baseOffset at 0, the flying ones too: those raise a child object and keep
// the root on the mesh, so the hover height has to be added to each collider by hand.
NavMeshAgent& Agent(GameObject& go, float speed, float acceleration, float radius, float height,
                    float baseOffset = 0.0f, float stopping = 0.0f) {
  auto& agent = go.AddComponent<NavMeshAgent>();
  agent.speed = speed;
  agent.acceleration = acceleration;
  agent.angularSpeed = 240.0f;
  agent.radius = radius;
  agent.height = height;
  agent.baseOffset = baseOffset;
  agent.stoppingDistance = stopping;
  return agent;
}

// The health of a car-like enemy (cars, flying cars, posts, towers, robots).
MuscleCarHealthFunctionality& CarHealth(GameObject& root, float health, const HealthBar& bar, GameObject& blastAt,
                                        GameObject& shatter, MeshRenderer& body, BoxCollider* zone,
                                        BoxCollider& hull) {
  auto& h = root.AddComponent<MuscleCarHealthFunctionality>();
  h.EnemyHealth = health;
  h.HealthCanvas = *bar.canvas;
  h.HealthSlider = *bar.slider;
  // BlastPrefab returns a static object, so the pointer stays valid for as long as any enemy can
  // hold it.
  h.BlastObject = &BlastPrefab();
  h.BlastLocation = blastAt;
  h.DestructionObject = shatter;
  h.DestroyedMaterial = Burnt();
  // The robots' torso is drawn by a SkinnedMeshRenderer and the vehicles' bodies by a plain
  // MeshRenderer, so exactly one of the two body fields is filled. The caller need not say which.
  if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(&body)) h.EnemyBodyMeshSkin = *skin;
  else h.EnemyBodyMesh = body;
  // Null for the muscle car, which has no attack zone; TriggerCollider then stays unset.
  if (zone) h.TriggerCollider = *zone;
  h.BodyCollider = hull;
  h.BlastSound = Sound("Explosion");
  return h;
}

// A launch point high above the mesh keeps itself pointed at the player, so
// the missiles it releases dive at the player instead of flying level overhead.
void AimDown(GameObject& launchPoint) {
  // Both components are needed: LookAt does the turning but has no target until AimAtActivePlayer
  // fetches it from the same object and fills it in.
  launchPoint.AddComponent<LookAt>();
  launchPoint.AddComponent<AimAtActivePlayer>();
}

void Wheels(GameObject& root, float halfTrack, float y, float front, float rear, float radius, float width,
            std::vector<Ref<Spin>>* spins = nullptr) {
  // Positions and names run in step, left before right and front before rear, with left at
  // negative x. Changing the order of one array without the other would mislabel the wheels.
  const Vec3 at[4] = {{-halfTrack, y, front}, {halfTrack, y, front}, {-halfTrack, y, rear}, {halfTrack, y, rear}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    GameObject& hub = Child(root, names[i], at[i]);
    Shape(hub, "Tyre", Cylinder(radius, width, 12), Paint(kTyre), Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));
    // The rim is 0.04 wider than the tyre, so it stands out 0.02 on either side; with equal widths
    // the two end faces would lie in the same plane and flicker.
    Shape(hub, "Rim", Cylinder(radius * 0.55f, width + 0.04f, 8), Paint(kSteel), Vec3(0.0f),
          Vec3(0.0f, 0.0f, 90.0f));
    if (spins) {
      // The spin sits on the hub, which turns about x, because the tyre and rim below it already
      // carry a 90 degree turn about z. Callers that pass no list get wheels without a Spin.
      auto& spin = hub.AddComponent<Spin>();
      spin.steps = Vec3(540.0f, 0.0f, 0.0f);
      spins->emplace_back(spin);
    }
  }
}

// ---- Clips ---------------------------------------------------------------

AnimationCurve Wave(float length, float amplitude, float phase = 0.0f, float offset = 0.0f) {
  // Samples one full sine period at nine evenly spaced keys; the ninth equals the first, so a
  // looping clip joins without a jump. Phase is a fraction of the period, so 0.5 gives the
  // mirrored motion. With amplitude 28 and no phase or offset the keys run 0, 19.8, 28, 19.8, 0
  // and then the same below zero.
  std::vector<Keyframe> keys;
  for (int i = 0; i <= 8; ++i) {
    float t = length * static_cast<float>(i) / 8.0f;
    keys.push_back({t, offset + amplitude * std::sin((static_cast<float>(i) / 8.0f + phase) * 2.0f * kPi)});
  }
  return AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Smooth);
}

AnimationClipPtr Clip(std::shared_ptr<AnimationClip> clip) { return clip; }

// Legs swing opposite each other; the foot events land when each foot is down.
std::shared_ptr<AnimationClip> StrideClip(const char* name, float length, float swing, bool footsteps) {
  auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
  // Paths start at the object that carries the Animator, the robot's root, and have to match the
  // names Biped gives its parts.
  clip->SetCurve("Hips/LegL", AnimatedProperty::LocalEulerAngles, 0, Wave(length, swing));
  clip->SetCurve("Hips/LegR", AnimatedProperty::LocalEulerAngles, 0, Wave(length, swing, 0.5f));
  clip->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 1, Wave(length, swing * 0.15f));
  if (footsteps) {
    // The pitch event comes at the start of the cycle, ahead of both steps. At a quarter of the
    // cycle LegL is at +swing and LegR at -swing, at three quarters the other way round. For the
    // run clip of 0.6 seconds the steps fall at 0.15 and 0.45. The builder that asks for these
    // events is the one that adds RobotFootSteps.
    clip->AddEvent(0.0f, "RandomPitchGeneratorFunc");
    clip->AddEvent(length * 0.25f, "RightFoot");
    clip->AddEvent(length * 0.75f, "LeftFoot");
  }
  return clip;
}

AnimatorControllerPtr GroundRobotController() {
  // Built on first use and then shared by every ground robot, so an edit to it at run time would
  // reach them all.
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "GroundRobot";
    c->AddParameter("Idle", AnimatorParameterType::Trigger);
    c->AddParameter("Walk", AnimatorParameterType::Trigger);
    c->AddState("Walk", Clip(StrideClip("GroundRobotWalk", 0.9f, 28.0f, false)));
    auto idle = std::make_shared<AnimationClip>("GroundRobotIdle", 2.0f, WrapMode::Loop);
    idle->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 1, Wave(2.0f, 12.0f));
    c->AddState("Idle", Clip(idle));
    // A new robot starts out walking, although Walk is not the resting pose.
    c->defaultState = "Walk";
    c->AddTransition("", "Idle", {{AnimatorCondition::Mode::If, "Idle"}}).duration = 0.15f;
    c->AddTransition("", "Walk", {{AnimatorCondition::Mode::If, "Walk"}}).duration = 0.15f;
    return c;
  }();
  return controller;
}

AnimatorControllerPtr CarGunController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "CarGun";
    c->AddParameter("FireGun", AnimatorParameterType::Trigger);
    c->AddState("Ready");
    auto recoil = std::make_shared<AnimationClip>("CarGunRecoil", 0.35f, WrapMode::Once);
    // Moves the barrel along z: from 0.8 back to 0.45 within 0.05 seconds, then slowly forward to
    // 0.8 again. The 0.8 is the z at which BuildEnemyCar places "Barrel"; move one without the
    // other and the barrel jumps when a shot starts.
    recoil->SetCurve("Barrel", AnimatedProperty::LocalPosition, 2,
                     AnimationCurve({{0.0f, 0.8f}, {0.05f, 0.45f}, {0.35f, 0.8f}}));
    c->AddState("Fire", Clip(recoil));
    c->AddTransition("Ready", "Fire", {{AnimatorCondition::Mode::If, "FireGun"}});
    // Needs no trigger: the state leaves when its clip has played to the end. "FireGun" leads on
    // from Ready alone, so the recoil of 0.35 seconds has to fit between two shots, and the
    // shortest interval among the car variants is 1.0.
    auto& back = c->AddTransition("Fire", "Ready");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
  }();
  return controller;
}

// While driving the two front lamps sweep the road; when the car halts the
// animator stops and the lamps lock onto the player.
AnimatorControllerPtr FrontSweepController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "FrontSweep";
    auto sweep = std::make_shared<AnimationClip>("FrontSweep", 2.4f, WrapMode::Loop);
    // The lamps swing 18 degrees to either side about the vertical, half a period apart, so they
    // always turn in opposite directions.
    sweep->SetCurve("LampL", AnimatedProperty::LocalEulerAngles, 1, Wave(2.4f, 18.0f));
    sweep->SetCurve("LampR", AnimatedProperty::LocalEulerAngles, 1, Wave(2.4f, 18.0f, 0.5f));
    c->AddState("Sweep", Clip(sweep));
    return c;
  }();
  return controller;
}

AnimatorControllerPtr PrisonerController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Prisoner";
    c->AddState("Waiting");
    struct Mood {
      const char* name;
      const char* path;
      int axis;
      float length, amplitude;
    };
    // Each row gives a mood's name, which part turns, about which axis, the loop's length in
    // seconds and the swing in degrees. The name doubles as trigger, clip and state, so whoever
    // sets the trigger has to use the same spelling.
    const Mood moods[] = {{"Angry", "ArmR", 0, 0.6f, 50.0f},
                          {"Standing", "Torso", 1, 3.0f, 4.0f},
                          {"Psycho", "Head", 1, 0.5f, 45.0f},
                          {"Sad", "Head", 0, 4.0f, 10.0f},
                          {"Rebel", "ArmL", 2, 1.0f, 60.0f}};
    for (const Mood& m : moods) {
      c->AddParameter(m.name, AnimatorParameterType::Trigger);
      auto clip = std::make_shared<AnimationClip>(m.name, m.length, WrapMode::Loop);
      // Shifts this one curve off zero: with an amplitude of 10 it runs between 15 and 35 degrees,
      // so it never passes through the upright pose.
      float offset = std::string(m.name) == "Sad" ? 25.0f : 0.0f;
      clip->SetCurve(m.path, AnimatedProperty::LocalEulerAngles, m.axis, Wave(m.length, m.amplitude, 0.0f, offset));
      c->AddState(m.name, Clip(clip));
      // There is no transition out of a mood, so the first trigger that takes effect decides the
      // pose for good.
      c->AddTransition("Waiting", m.name, {{AnimatorCondition::Mode::If, m.name}});
    }
    return c;
  }();
  return controller;
}

// ---- Kinds ---------------------------------------------------------------

struct KindDefaults {
  EnemyKind kind;
  const char* name;
  EnemyTuning tuning;
};

// The tuning values stand in the order health, speed, fire rate, damage, scale, colour. Fire rate
// is the time between shots, so a smaller number fires faster. Being local to the function, the
// table exists as soon as anyone asks for it, even during static initialisation.
const std::vector<KindDefaults>& Defaults() {
  static const std::vector<KindDefaults> table = {
      {EnemyKind::EnemyCar, "EnemyCar", {150, 10, 2.0f, 40, 1, {0.72f, 0.12f, 0.1f, 1}}},
      {EnemyKind::FlyingCar, "FlyingCar", {140, 12, 1.8f, 40, 1, {0.2f, 0.42f, 0.75f, 1}}},
      {EnemyKind::GunPost, "GunPost", {250, 0, 2.0f, 60, 1, {0.55f, 0.5f, 0.36f, 1}}},
      {EnemyKind::GroundRobot, "GroundRobot", {200, 6, 2.2f, 45, 1, {0.45f, 0.47f, 0.5f, 1}}},
      {EnemyKind::FlyingEnemy, "FlyingEnemy", {120, 11, 1.6f, 30, 1, {0.3f, 0.3f, 0.34f, 1}}},
      {EnemyKind::MuscleCar, "MuscleCar", {180, 15, 0, 0, 1, {0.95f, 0.55f, 0.08f, 1}}},
      {EnemyKind::WalkingRobot, "WalkingRobot", {100, 10, 0.8f, 12, 1, {0.28f, 0.36f, 0.26f, 1}}},
      {EnemyKind::GunTower, "GunTower", {350, 0, 2.0f, 60, 1, {0.5f, 0.5f, 0.48f, 1}}},
      {EnemyKind::ShootingCar, "ShootingCar", {160, 9, 1.0f, 15, 1, {0.18f, 0.5f, 0.22f, 1}}},
  };
  return table;
}

// Falls back to the first row, the enemy car, for a kind that has no row, so callers always get a
// valid reference. The table is never changed, so the reference holds for the whole run.
const KindDefaults& DefaultsOf(EnemyKind kind) {
  for (const auto& d : Defaults())
    if (d.kind == kind) return d;
  return Defaults().front();
}

void BuildEnemyCar(GameObject& root, const EnemyTuning& t, bool flying) {
  // Everything visible goes under "Hull" and rises with it, but the colliders sit on the root and
  // need the height added. The zone also grows by twice this height, which keeps its floor in
  // place: on the ground it is 16 high around 4 and covers -4 to 12, with a hover of 5 it is 26
  // high around 9 and covers -4 to 22.
  const float hover = flying ? 5.0f : 0.0f;
  root.SetTag("Enemy");
  Speaker(root);
  Agent(root, t.speed, 12.0f, 1.4f, 2.0f);
  // A flying car's agent walks the mesh under it; the car itself hovers above.
  GameObject& car = flying ? Child(root, "Hull", Vec3(0.0f, hover, 0.0f)) : root;

  MeshRenderer& body = Shape(car, "Body", Box(Vec3(2.2f, 0.8f, 4.6f)), Paint(t.color), Vec3(0.0f, 0.85f, 0.0f));
  Shape(car, "Bumper", Box(Vec3(2.3f, 0.35f, 0.3f)), Paint(kDark), Vec3(0.0f, 0.6f, 2.35f));
  // The cabin is what CarHealth gets as the part to shatter, and the roof gun hangs below it, so
  // the two go together.
  GameObject& cabin = Child(car, "Cabin", Vec3(0.0f, 1.55f, -0.3f));
  Shape(cabin, "Roof", Box(Vec3(1.9f, 0.65f, 2.2f)), Paint(t.color));
  Shape(cabin, "Windows", Box(Vec3(1.95f, 0.4f, 1.8f)), Paint(kGlass), Vec3(0.0f, 0.05f, 0.1f));
  // Roof gun: the barrel recoils on "FireGun"; the missile leaves its muzzle.
  GameObject& gun = Child(cabin, "Gun", Vec3(0.0f, 0.55f, 0.4f));
  Shape(gun, "Mount", Cylinder(0.38f, 0.3f), Paint(kSteel));
  GameObject& barrel = Child(gun, "Barrel", Vec3(0.0f, 0.12f, 0.8f));
  Shape(barrel, "Tube", Cylinder(0.14f, 1.6f, 8), Paint(kDark), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
  GameObject& muzzle = Child(barrel, "MissileLocation", Vec3(0.0f, 0.0f, 0.95f));
  // The gun of a car on the road keeps its muzzle level along the barrel; just the raised one has
  // to look down.
  if (flying) AimDown(muzzle);
  auto& gunAnimator = gun.AddComponent<Animator>();
  gunAnimator.controller = CarGunController();

  GameObject& front = Child(car, "Front", Vec3(0.0f, 1.0f, 2.2f));
  // The names have to stay "LampL" and "LampR" directly under "Front", because the sweep clip
  // looks them up from the Animator placed there.
  for (float side : {-0.75f, 0.75f}) {
    GameObject& lamp = Child(front, side < 0 ? "LampL" : "LampR", Vec3(side, 0.0f, 0.0f));
    Shape(lamp, "Housing", Cylinder(0.18f, 0.4f, 8), Paint(kDark), Vec3(0.0f, 0.0f, 0.1f), Vec3(90, 0, 0));
    Shape(lamp, "Lens", Sphere(0.15f), Glow(Vec4(1.0f, 0.95f, 0.7f, 1.0f)), Vec3(0.0f, 0.0f, 0.3f));
    auto& look = lamp.AddComponent<LookAt>();
    look.turnSpeed = 180.0f;
    // Off to begin with, because the sweep clip writes the same rotation; with both active they
    // would fight over the lamp.
    look.SetEnabled(false);
    lamp.AddComponent<AimAtActivePlayer>();
  }
  auto& frontAnimator = front.AddComponent<Animator>();
  frontAnimator.controller = FrontSweepController();

  if (flying) {
    // Hover pods where the wheels would be, and a glow under each.
    for (float x : {-1.25f, 1.25f})
      for (float z : {-1.5f, 1.5f}) {
        GameObject& pod = Child(car, "Pod", Vec3(x, 0.5f, z));
        Shape(pod, "Shell", Cylinder(0.5f, 0.35f), Paint(kSteel));
        Shape(pod, "Jet", Cylinder(0.35f, 0.05f), Glow(Vec4(0.3f, 0.7f, 1.0f, 1.0f)), Vec3(0.0f, -0.2f, 0.0f));
      }
    Shape(car, "Fin", Wedge(Vec3(0.15f, 0.8f, 1.2f)), Paint(t.color), Vec3(0.0f, 1.6f, -2.0f));
  } else {
    Wheels(car, 1.1f, 0.45f, 1.5f, -1.5f, 0.45f, 0.35f);
  }
  GameObject& blastAt = Child(car, "BlastLocation", Vec3(0.0f, 1.0f, 0.0f));
  HealthBar bar = MakeHealthBar(car, 3.2f);

  // Missiles reach about 100 units; the car halts and fires from 25 units on.
  BoxCollider& zone = Zone(root, Vec3(50.0f, 16.0f + hover * 2.0f, 50.0f), Vec3(0.0f, 4.0f + hover, 0.0f));
  // Follows the hull and not the root: on the road it spans 0.1 to 2.0 in height, at a hover of 5
  // it spans 5.1 to 7.0.
  BoxCollider& hull = Solid(root, Vec3(2.3f, 1.9f, 4.7f), Vec3(0.0f, 1.05f + hover, 0.0f));

  auto& ai = root.AddComponent<EnemyCarAI>();
  ai.EnemyMissileLocation = muzzle;
  ai.EnemyMissile = &EnemyMissilePrefab(t.damage);
  ai.EnemyMissileFireRate = t.fireRate;
  ai.GunAnimator = gunAnimator;
  ai.FrontWheelAnimator = frontAnimator;
  ai.FlyingCar = flying;
  // Comes last because it stores references to the bar, the blast point, the cabin, the body and
  // both colliders.
  CarHealth(root, t.health, bar, blastAt, cabin, body, &zone, hull);
}

// A turret that turns only about the vertical and fires whenever ready. The
// tower's muzzle sits at a fixed small offset in the turret's frame, so the
// turret is modelled at 1/20 and scaled up: the muzzle lands at the barrel tip.
constexpr float kTurretScale = 20.0f;

GameObject& Turret(GameObject& parent, Vec3 at, const EnemyTuning& t, Vec3 zoneSize) {
  // Sizes and offsets below are written in world units and multiplied by s, which the scale of 20
  // undoes: a zone 70 wide becomes 3.5 in local units and measures 70 in the world. A part added
  // without the factor would come out twenty times too big. The position passed as "at" belongs to
  // the parent's frame and takes no factor.
  constexpr float s = 1.0f / kTurretScale;
  GameObject& turret = Child(parent, "Turret", at);
  turret.transform().SetLocalScale(Vec3(kTurretScale));
  GameObject& head = Child(turret, "Head");
  Shape(head, "Housing", Box(Vec3(1.6f * s, 0.9f * s, 1.6f * s)), Paint(kSteel), Vec3(0.0f, 0.45f * s, 0.0f));
  Shape(head, "Barrel", Cylinder(0.16f * s, 2.4f * s, 8), Paint(kDark), Vec3(0.0f, 0.8f * s, 1.6f * s),
        Vec3(90.0f, 0.0f, 0.0f));
  Shape(head, "Sight", Sphere(0.12f * s), Glow(kRedGlow), Vec3(0.45f * s, 0.95f * s, 0.7f * s));
  // The zone sits on the turret, not on the root, so it turns with the gun, and the builders fetch
  // it from there for the health component.
  Zone(turret, zoneSize * s, Vec3(0.0f, 2.0f * s, 0.0f));
  auto& gun = turret.AddComponent<TowerGun>();
  gun.RateOfFire = t.fireRate;
  gun.Projectile = &EnemyMissilePrefab(t.damage);
  // Static because the gun keeps its address. It has a name but no build function.
  static const Prefab muzzle{"VirtualSpawnPoint", nullptr};
  gun.VirtualSpawnPoint = &muzzle;
  return turret;
}

void BuildGunPost(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  MeshRenderer& body = Shape(root, "Sandbags", Cylinder(1.7f, 1.1f, 12), Paint(t.color), Vec3(0.0f, 0.55f, 0.0f));
  Shape(root, "Floor", Cylinder(1.4f, 0.1f, 12), Paint(kDark), Vec3(0.0f, 1.1f, 0.0f));
  GameObject& pole = Child(root, "Flag", Vec3(-1.3f, 0.0f, -1.3f));
  Shape(pole, "Pole", Cylinder(0.05f, 4.0f, 6), Paint(kSteel), Vec3(0.0f, 2.0f, 0.0f));
  Shape(pole, "Cloth", Box(Vec3(0.05f, 0.6f, 0.9f)), Paint(kRedGlow), Vec3(0.0f, 3.6f, 0.45f));
  GameObject& turret = Turret(root, Vec3(0.0f, 1.15f, 0.0f), t, Vec3(70.0f, 24.0f, 70.0f));
  HealthBar bar = MakeHealthBar(root, 3.4f);
  BoxCollider& hull = Solid(root, Vec3(3.4f, 2.2f, 3.4f), Vec3(0.0f, 1.1f, 0.0f));
  // A post does not drive: the car brain is there with its zone handling off.
  auto& ai = root.AddComponent<EnemyCarAI>();
  ai.TowerGun = true;
  // The blast goes off at the root itself and the turret is the part to shatter. GetComponent
  // finds the zone, as that is the one BoxCollider Turret adds to the object.
  auto& health = CarHealth(root, t.health, bar, root, turret, body, turret.GetComponent<BoxCollider>(), hull);
  health.TowerGun = true;
}

void BuildGunTower(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  // The bunker's top is at 1.2, the height at which both the mast and the turret are placed;
  // change its size and they have to move with it.
  MeshRenderer& body = Shape(root, "Bunker", Box(Vec3(4.4f, 1.2f, 4.4f)), Paint(t.color), Vec3(0.0f, 0.6f, 0.0f));
  // The mast makes it a tower from afar; the gun sits low, level with a vehicle.
  GameObject& mast = Child(root, "Mast", Vec3(-1.6f, 1.2f, -1.6f));
  for (float x : {-0.35f, 0.35f})
    for (float z : {-0.35f, 0.35f})
      Shape(mast, "Leg", Cylinder(0.07f, 9.0f, 6), Paint(kSteel), Vec3(x, 4.5f, z));
  // The braces sit at 2, 4, 6 and 8 on legs that are 9 high, and the beacon at 9.2 rests on the
  // top.
  for (int i = 1; i <= 4; ++i)
    Shape(mast, "Brace", Box(Vec3(0.8f, 0.08f, 0.8f)), Paint(kSteel), Vec3(0.0f, 2.0f * static_cast<float>(i), 0.0f));
  Shape(mast, "Beacon", Sphere(0.3f), Glow(kRedGlow), Vec3(0.0f, 9.2f, 0.0f));
  Shape(mast, "Dish", Cone(0.9f, 0.4f), Paint(kSteel), Vec3(0.0f, 8.0f, 0.5f), Vec3(-70.0f, 0.0f, 0.0f));
  // Shifted away from the mast, which stands in the rear left corner of the bunker. With the
  // turret at 1.2 the barrel lies at about 2.0 above the ground.
  GameObject& turret = Turret(root, Vec3(0.4f, 1.2f, 0.4f), t, Vec3(90.0f, 30.0f, 90.0f));
  HealthBar bar = MakeHealthBar(root, 4.0f, 3.0f);
  BoxCollider& hull = Solid(root, Vec3(4.4f, 2.4f, 4.4f), Vec3(0.0f, 1.2f, 0.0f));
  auto& health = CarHealth(root, t.health, bar, root, turret, body, turret.GetComponent<BoxCollider>(), hull);
  health.TowerGun = true;
}

// Legs on hip pivots, a torso with head and arms: shared by both robots.
struct RobotBody {
  // Pointers into the robot's object tree, handed back so that each builder can hang its own arms
  // and weapons on the shared frame; nothing here is owned.
  GameObject* torso;
  GameObject* head;
  GameObject* armL;
  GameObject* armR;
  MeshRenderer* skin;
};

// Part names and nesting are fixed by the clips, which look for "Hips/LegL", "Hips/LegR" and
// "Torso". The torso hangs on the root beside the hips, so the legs' swing does not move it.
RobotBody Biped(GameObject& root, const EnemyTuning& t, float hipHeight, Vec3 torsoSize) {
  GameObject& hips = Child(root, "Hips", Vec3(0.0f, hipHeight, 0.0f));
  for (float side : {-1.0f, 1.0f}) {
    // The leg object sits at the hip and its boxes hang below, so turning it swings the whole leg
    // from the top.
    GameObject& leg = Child(hips, side < 0 ? "LegL" : "LegR", Vec3(side * torsoSize.x * 0.28f, 0.0f, 0.0f));
    Shape(leg, "Thigh", Box(Vec3(0.32f, hipHeight * 0.9f, 0.36f)), Paint(kSteel), Vec3(0, -hipHeight * 0.45f, 0));
    // Puts the sole on the ground for any hip height: at 1.3 the foot's middle is 1.21 below the
    // hip, and half of its 0.18 takes it down to 1.3.
    Shape(leg, "Foot", Box(Vec3(0.42f, 0.18f, 0.7f)), Paint(kDark), Vec3(0.0f, -hipHeight + 0.09f, 0.12f));
  }
  GameObject& torso = Child(root, "Torso", Vec3(0.0f, hipHeight + torsoSize.y * 0.5f, 0.0f));
  // A skinned renderer, which CarHealth recognises by its type and stores in the matching field.
  auto& skin = torso.AddComponent<SkinnedMeshRenderer>(Box(torsoSize), Paint(t.color));
  GameObject& head = Child(torso, "Head", Vec3(0.0f, torsoSize.y * 0.5f + 0.3f, 0.05f));
  Shape(head, "Dome", Sphere(0.3f), Paint(kSteel));
  Shape(head, "Visor", Box(Vec3(0.42f, 0.1f, 0.1f)), Glow(kRedGlow), Vec3(0.0f, 0.02f, 0.27f));
  GameObject& armL = Child(torso, "ArmL", Vec3(-torsoSize.x * 0.5f - 0.2f, torsoSize.y * 0.3f, 0.0f));
  GameObject& armR = Child(torso, "ArmR", Vec3(torsoSize.x * 0.5f + 0.2f, torsoSize.y * 0.3f, 0.0f));
  return {&torso, &head, &armL, &armR, &skin};
}

void BuildGroundRobot(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  Agent(root, t.speed, 10.0f, 0.9f, 3.2f);
  RobotBody robot = Biped(root, t, 1.3f, Vec3(1.5f, 1.2f, 0.9f));
  // Shoulder launchers fire one missile each per volley.
  GameObject& launchers = Child(*robot.torso, "Launchers");
  Ref<GameObject> points[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    GameObject& pod = Child(launchers, i == 0 ? "LauncherL" : "LauncherR", Vec3(side * 1.0f, 0.45f, 0.0f));
    Shape(pod, "Box", Box(Vec3(0.5f, 0.5f, 1.1f)), Paint(kDark));
    Shape(pod, "Tubes", Box(Vec3(0.4f, 0.4f, 0.05f)), Glow(Vec4(1.0f, 0.5f, 0.1f, 1.0f)), Vec3(0.0f, 0.0f, 0.56f));
    // The launch point lies ahead of the box, whose front is at 0.55, so a missile starts outside
    // it.
    points[i] = Child(pod, i == 0 ? "MissileLocation" : "MissileLocationB", Vec3(0.0f, 0.0f, 0.8f));
  }
  Shape(*robot.armL, "Arm", Box(Vec3(0.3f, 1.0f, 0.3f)), Paint(kSteel), Vec3(0.0f, -0.45f, 0.0f));
  Shape(*robot.armR, "Arm", Box(Vec3(0.3f, 1.0f, 0.3f)), Paint(kSteel), Vec3(0.0f, -0.45f, 0.0f));
  // Sits on the root because the paths in the robot's clips are counted from there.
  auto& animator = root.AddComponent<Animator>();
  animator.controller = GroundRobotController();

  GameObject& blastAt = Child(root, "BlastLocation", Vec3(0.0f, 2.0f, 0.0f));
  HealthBar bar = MakeHealthBar(root, 3.9f);
  BoxCollider& zone = Zone(root, Vec3(36.0f, 14.0f, 36.0f), Vec3(0.0f, 4.0f, 0.0f));
  BoxCollider& hull = Solid(root, Vec3(1.8f, 3.4f, 1.2f), Vec3(0.0f, 1.7f, 0.0f));
  auto& ai = root.AddComponent<GroundEnemyAI>();
  ai.EnemyMissileLocation = points[0];
  ai.EnemyMissileLocationB = points[1];
  ai.EnemyMissile = &EnemyMissilePrefab(t.damage);
  ai.EnemyMissileFireRate = t.fireRate;
  ai.AnimationController = animator;
  auto& health = CarHealth(root, t.health, bar, blastAt, launchers, *robot.skin, &zone, hull);
  health.RobotEnemy = true;
  // A second part to shatter besides the launchers, set here because CarHealth takes one such
  // part.
  health.DestructionObjectB = *robot.head;
}

void BuildFlyingEnemy(GameObject& root, const EnemyTuning& t) {
  // Used for the drone's object, the zone's centre and the hull's centre, which have to agree,
  // since both colliders sit on the root at ground level.
  constexpr float kHover = 8.0f;
  root.SetTag("Enemy");
  Speaker(root);
  // The agent walks the mesh below; the drone flies kHover above it, and
  // holds off a little from the player rather than hanging right over (or
  // under) the bus.
  Agent(root, t.speed, 14.0f, 1.6f, 1.5f, 0.0f, 12.0f);
  GameObject& drone = Child(root, "Drone", Vec3(0.0f, kHover, 0.0f));
  MeshRenderer& core = Shape(drone, "Core", Sphere(0.8f), Paint(t.color));
  Shape(drone, "Eye", Sphere(0.3f), Glow(kRedGlow), Vec3(0.0f, 0.0f, 0.65f));
  // Holds arms, rotors and pods apart from the core: the frame is the part to shatter and the core
  // is the body that gets the burnt material.
  GameObject& frame = Child(drone, "Frame");
  for (int i = 0; i < 4; ++i) {
    // Gives the diagonals 45, 135, 225 and 315 degrees, which leaves the front free for the eye.
    float yaw = 45.0f + 90.0f * static_cast<float>(i);
    GameObject& arm = Child(frame, "Arm" + std::to_string(i), Vec3(0.0f), Vec3(0.0f, yaw, 0.0f));
    Shape(arm, "Strut", Box(Vec3(0.18f, 0.14f, 1.7f)), Paint(kSteel), Vec3(0.0f, 0.0f, 1.0f));
    // The strut is 1.7 long around 1.0, so it ends at 1.85, exactly where the rotor sits.
    GameObject& rotor = Child(arm, "Rotor", Vec3(0.0f, 0.22f, 1.85f));
    Shape(rotor, "Blade", Box(Vec3(1.3f, 0.03f, 0.14f)), Paint(kDark));
    rotor.AddComponent<Spin>().steps = Vec3(0.0f, 1440.0f, 0.0f);
  }
  Ref<GameObject> points[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    GameObject& pod = Child(frame, i == 0 ? "PodL" : "PodR", Vec3(side * 0.75f, -0.55f, 0.2f));
    Shape(pod, "Tube", Cylinder(0.16f, 0.9f, 8), Paint(kDark), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
    GameObject& point = Child(pod, i == 0 ? "MissileLocation" : "MissileLocationB", Vec3(0.0f, 0.0f, 0.6f));
    // The point turns by itself to face the player while its pod stays level, so the missile's
    // direction comes from the point alone.
    AimDown(point);
    points[i] = point;
  }
  GameObject& blastAt = Child(drone, "BlastLocation");
  HealthBar bar = MakeHealthBar(drone, 1.6f);
  // The zone reaches from the ground to well above the drone, and as far out
  // as a gun tower's: a drone is a missile platform, and a bus hanging in the
  // air at a comfortable range to pick it off is still in reach of it.
  BoxCollider& zone = Zone(root, Vec3(90.0f, 44.0f, 90.0f), Vec3(0.0f, kHover, 0.0f));
  // Spans 7.4 to 8.6 in height, around the drone. On the root it moves with the agent without a
  // body of its own.
  BoxCollider& hull = Solid(root, Vec3(2.6f, 1.2f, 2.6f), Vec3(0.0f, kHover, 0.0f));
  auto& ai = root.AddComponent<FlyingEnemyAI>();
  ai.EnemyMissileLocation = points[0];
  ai.EnemyMissileLocationB = points[1];
  ai.EnemyMissile = &EnemyMissilePrefab(t.damage);
  ai.EnemyMissileFireRate = t.fireRate;
  CarHealth(root, t.health, bar, blastAt, frame, core, &zone, hull);
}

void BuildMuscleCar(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  // It runs the player down and then sits on the bumper rather than driving
  // into the player's body.
  auto& agent = Agent(root, t.speed, 14.0f, 1.3f, 1.6f, 0.0f, 5.5f);
  MeshRenderer& body = Shape(root, "Body", Box(Vec3(2.1f, 0.7f, 4.9f)), Paint(t.color), Vec3(0.0f, 0.75f, 0.0f));
  GameObject& cabin = Child(root, "Cabin", Vec3(0.0f, 1.35f, -0.6f));
  Shape(cabin, "Roof", Box(Vec3(1.7f, 0.55f, 1.8f)), Paint(t.color));
  Shape(cabin, "Windows", Box(Vec3(1.75f, 0.35f, 1.5f)), Paint(kGlass), Vec3(0.0f, 0.03f, 0.05f));
  Shape(cabin, "Scoop", Box(Vec3(0.6f, 0.25f, 0.9f)), Paint(kDark), Vec3(0.0f, -0.35f, 1.8f));
  Shape(cabin, "Spoiler", Box(Vec3(2.0f, 0.08f, 0.45f)), Paint(kDark), Vec3(0.0f, 0.0f, -1.9f));
  // Slightly larger than the body, so it shows 0.02 above the roof line of the body and 0.01 at
  // either end instead of sharing its faces.
  Shape(root, "Stripe", Box(Vec3(0.5f, 0.72f, 4.92f)), Paint(Vec4(0.95f, 0.95f, 0.95f, 1.0f)), Vec3(0, 0.76f, 0));
  Wheels(root, 1.08f, 0.5f, 1.55f, -1.6f, 0.5f, 0.45f);
  GameObject& blastAt = Child(root, "BlastLocation", Vec3(0.0f, 1.0f, 0.0f));
  HealthBar bar = MakeHealthBar(root, 2.9f);
  BoxCollider& hull = Solid(root, Vec3(2.2f, 1.7f, 5.0f), Vec3(0.0f, 0.95f, 0.0f));
  auto& ai = root.AddComponent<MuscleCarAI>();
  // The chase brain gets its agent handed to it here; the same goes for the shooting car.
  ai.WayFinder = agent;
  // No zone is passed, as this kind carries no gun and has nothing to trigger at a distance.
  CarHealth(root, t.health, bar, blastAt, cabin, body, nullptr, hull);
}

void BuildShootingCar(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  // It keeps some distance and lets the gun work.
  auto& agent = Agent(root, t.speed, 10.0f, 1.4f, 2.0f, 0.0f, 14.0f);
  MeshRenderer& body = Shape(root, "Body", Box(Vec3(2.3f, 1.0f, 4.4f)), Paint(t.color), Vec3(0.0f, 0.95f, 0.0f));
  Shape(root, "Bed", Box(Vec3(2.1f, 0.2f, 2.2f)), Paint(kDark), Vec3(0.0f, 1.5f, -0.9f));
  GameObject& cabin = Child(root, "Cabin", Vec3(0.0f, 1.75f, 1.0f));
  Shape(cabin, "Roof", Box(Vec3(2.0f, 0.7f, 1.6f)), Paint(t.color));
  Shape(cabin, "Windows", Box(Vec3(2.05f, 0.4f, 1.3f)), Paint(kGlass), Vec3(0.0f, 0.05f, 0.05f));
  // Hangs on the root rather than the cabin. The same object serves twice: CarShooter gets it as
  // its gun and CarHealth as the part to shatter.
  GameObject& gun = Child(root, "Gun", Vec3(0.0f, 1.85f, -0.9f));
  Shape(gun, "Ring", Cylinder(0.6f, 0.25f), Paint(kSteel));
  Shape(gun, "Shield", Box(Vec3(1.3f, 0.6f, 0.12f)), Paint(kSteel), Vec3(0.0f, 0.4f, 0.5f));
  Ref<GameObject> muzzles[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -0.25f : 0.25f;
    GameObject& barrel = Child(gun, i == 0 ? "BarrelA" : "BarrelB", Vec3(side, 0.35f, 0.9f));
    Shape(barrel, "Tube", Cylinder(0.08f, 1.4f, 6), Paint(kDark), Vec3(0.0f), Vec3(90.0f, 0.0f, 0.0f));
    // The tube is 1.4 long around its origin, so it ends at 0.7 and the shot appears 0.1 in front
    // of it.
    muzzles[i] = Child(barrel, i == 0 ? "SpawnPointA" : "SpawnPointB", Vec3(0.0f, 0.0f, 0.8f));
  }
  // Wheels fills this list with references to its four Spins, and ShooterWheels takes it over at
  // the end to stop and start them.
  std::vector<Ref<Spin>> spins;
  Wheels(root, 1.15f, 0.5f, 1.4f, -1.4f, 0.5f, 0.4f, &spins);
  GameObject& blastAt = Child(root, "BlastLocation", Vec3(0.0f, 1.0f, 0.0f));
  HealthBar bar = MakeHealthBar(root, 3.3f);
  BoxCollider& zone = Zone(root, Vec3(60.0f, 16.0f, 60.0f), Vec3(0.0f, 4.0f, 0.0f));
  BoxCollider& hull = Solid(root, Vec3(2.4f, 2.2f, 4.5f), Vec3(0.0f, 1.1f, 0.0f));
  // Two brains share the root: MuscleCarAI drives the car and CarShooter works the gun, and
  // neither is given a reference to the other here.
  auto& chase = root.AddComponent<MuscleCarAI>();
  chase.WayFinder = agent;
  auto& shooter = root.AddComponent<CarShooter>();
  shooter.Gun = gun;
  shooter.Bullet = &EnergyOrbPrefab(t.damage);
  shooter.SpawnPointA = muzzles[0];
  shooter.SpawnPointB = muzzles[1];
  shooter.BulletSpeed = 55.0f;
  shooter.FireRate = true;  // armed: the first pair leaves after RateOfFire in range
  shooter.RateOfFire = t.fireRate;
  shooter.FireSound = Sound("MachineGun");
  root.AddComponent<ShooterWheels>().wheels = spins;
  CarHealth(root, t.health, bar, blastAt, gun, body, &zone, hull);
}

void BuildWalkingRobot(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  // Light, so that the knock-out's impulses of 5 throw it visibly.
  KinematicBody(root, 1.0f);
  // Kept because RobotFootSteps plays through this same source.
  AudioSource& speaker = Speaker(root);
  Agent(root, 2.5f, 8.0f, 0.6f, 2.6f);
  RobotBody robot = Biped(root, t, 1.1f, Vec3(1.0f, 1.0f, 0.6f));
  Shape(*robot.armL, "Arm", Box(Vec3(0.22f, 0.9f, 0.22f)), Paint(kSteel), Vec3(0.0f, -0.4f, 0.0f));
  // A child of the right arm, so the kick in the shoot clip moves the rifle and with it the muzzle
  // from which orbs leave.
  GameObject& rifle = Child(*robot.armR, "Rifle", Vec3(0.0f, -0.1f, 0.3f));
  Shape(*robot.armR, "Arm", Box(Vec3(0.22f, 0.5f, 0.22f)), Paint(kSteel), Vec3(0.0f, -0.2f, 0.0f));
  Shape(rifle, "Body", Box(Vec3(0.16f, 0.22f, 1.1f)), Paint(kDark), Vec3(0.0f, 0.0f, 0.3f));
  Shape(rifle, "Cell", Sphere(0.1f), Glow(Vec4(0.9f, 0.2f, 1.0f, 1.0f)), Vec3(0.0f, 0.12f, 0.1f));
  GameObject& muzzle = Child(rifle, "Muzzle", Vec3(0.0f, 0.0f, 0.95f));

  auto& animator = root.AddComponent<Animator>();
  // Here the fire rate goes into the animation instead of the shooter component: the shoot loop
  // lasts that long and raises the shot event once per round.
  animator.controller = WalkingRobotController(t.fireRate);
  // The detection zone: the robot notices the player from 40 units and shoots from 30.
  layers::ApplyEnemyLayerMatrix();
  // Done by hand because Zone adds a box and this robot uses a sphere; the hull below shares the
  // layer, being on the same object.
  root.SetLayer(layers::kEnemy);
  auto& zone = root.AddComponent<SphereCollider>();
  zone.SetRadius(40.0f);
  zone.SetIsTrigger(true);
  auto& hull = root.AddComponent<CapsuleCollider>();
  hull.SetRadius(0.6f);
  hull.SetHeight(2.8f);
  // Half the height of 2.8, so the capsule stands with its lower end on the ground.
  hull.SetCenter(Vec3(0.0f, 1.4f, 0.0f));

  auto& mover = root.AddComponent<EnemyRobotMover>();
  // Matches the three idle poses that WalkingRobotController blends at 0, 1 and 2; add a pose
  // there and this number has to follow.
  mover.maxIdleAnim = 3;
  auto& shooter = root.AddComponent<EnemyRobotShooter>();
  shooter.bulletParticle = &EnergyOrbPrefab(t.damage);
  shooter.bulletSpawnPoint = muzzle;
  shooter.bulletSpeed = 45.0f;
  shooter.isWalker = true;
  shooter.FireSound = Sound("MachineGun");

  HealthBar bar = MakeHealthBar(root, 3.1f, 1.6f);
  bar.canvas->GetComponent<Canvas>()->faceCamera = false;  // the robot turns it to the player itself
  // The maximum goes in before the value, so that the value is set against the right range. This
  // builder fills the bar itself, whereas CarHealth just passes the slider on.
  bar.slider->maxValue = t.health;
  bar.slider->SetValue(t.health);
  // Takes the place CarHealth has for the other kinds, so it is wired by hand with its own field
  // names.
  auto& health = root.AddComponent<EnemyFireGroundedRobot>();
  health.enemyHealth = t.health;
  health.mainCanvas = *bar.canvas;
  health.healthSlider = *bar.slider;
  health.blast = &BlastPrefab();
  health.BlastSound = Sound("Explosion");

  auto& steps = root.AddComponent<RobotFootSteps>();
  steps.AudioPlayer = speaker;
  steps.RightFootSound = Sound("Footstep");
  steps.LeftFootSound = Sound("Footstep");
  steps.LowerPitich = 0.85f;
  steps.UpperPitch = 1.15f;
}

// A new kind needs a case here and a row in Defaults. Without the case the root stays empty, and
// without the row it would be tuned and named as the enemy car.
void BuildKind(GameObject& root, EnemyKind kind, const EnemyTuning& t) {
  switch (kind) {
    case EnemyKind::EnemyCar: return BuildEnemyCar(root, t, false);
    case EnemyKind::FlyingCar: return BuildEnemyCar(root, t, true);
    case EnemyKind::GunPost: return BuildGunPost(root, t);
    case EnemyKind::GroundRobot: return BuildGroundRobot(root, t);
    case EnemyKind::FlyingEnemy: return BuildFlyingEnemy(root, t);
    case EnemyKind::MuscleCar: return BuildMuscleCar(root, t);
    case EnemyKind::WalkingRobot: return BuildWalkingRobot(root, t);
    case EnemyKind::GunTower: return BuildGunTower(root, t);
    case EnemyKind::ShootingCar: return BuildShootingCar(root, t);
  }
}

// Prefabs live for the program; their addresses are their identity.
const Prefab& Keep(std::string name, std::function<void(GameObject&)> build) {
  // A deque, because adding at the end leaves the existing elements where they are. In a vector a
  // growing list would move them and break every reference given out before.
  static std::deque<Prefab> kept;
  kept.push_back(Prefab{std::move(name), std::move(build)});
  return kept.back();
}

// Holds pointers, not prefabs, as Keep owns the objects. The function runs at most once per key,
// so asking twice for the same thing gives the same address, which is what identifies a prefab.
const Prefab& CachedPrefab(const std::string& key, const std::function<const Prefab&()>& make) {
  static std::map<std::string, const Prefab*> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  const Prefab& made = make();
  cache[key] = &made;
  return made;
}

// Every tuning field has to appear here, or two variants that differ only in the missing one would
// share a prefab. The vectors just carry numbers in threes and the 0 fills a gap. A default gun
// post starts "GunPost:250.000000,0.000000,2.000000:60.000000,1.000000,0.000000".
std::string TuningKey(EnemyKind kind, const EnemyTuning& t) {
  return std::string(EnemyKindName(kind)) + Key(":", Vec3(t.health, t.speed, t.fireRate)) + Key(":", Vec3(t.damage, t.scale, 0)) +
         Key(":", Vec3(t.color)) + std::to_string(t.color.a);
}

}  // namespace

// ---- Public --------------------------------------------------------------

const char* EnemyKindName(EnemyKind kind) { return DefaultsOf(kind).name; }

// Derived from the defaults table and in its order, so a new row shows up here without further
// work.
const std::vector<EnemyKind>& AllEnemyKinds() {
  static const std::vector<EnemyKind> kinds = [] {
    std::vector<EnemyKind> out;
    for (const auto& d : Defaults()) out.push_back(d.kind);
    return out;
  }();
  return kinds;
}

// Zero means "not given" and keeps the default, so a variant cannot ask for 0 where the default is
// something else. The colour is judged by its alpha alone and replaced as a whole.
// WalkingRobotSniper leaves speed at 0 and gets the kind's 10, but its own health of 80 replaces
// 100.
EnemyTuning ResolvedTuning(EnemyKind kind, const EnemyTuning& tuning) {
  EnemyTuning t = DefaultsOf(kind).tuning;
  if (tuning.health != 0.0f) t.health = tuning.health;
  if (tuning.speed != 0.0f) t.speed = tuning.speed;
  if (tuning.fireRate != 0.0f) t.fireRate = tuning.fireRate;
  if (tuning.damage != 0.0f) t.damage = tuning.damage;
  if (tuning.scale != 0.0f) t.scale = tuning.scale;
  if (tuning.color.a != 0.0f) t.color = tuning.color;
  return t;
}

const Prefab& EnemyPrefab(const EnemyVariant& variant) {
  // Resolved before the key is made, so leaving a value out and writing the default in full lead
  // to the same prefab. The name is in the key too, which keeps two variants with equal numbers
  // apart.
  EnemyTuning t = ResolvedTuning(variant.kind, variant.tuning);
  return CachedPrefab(variant.name + "|" + TuningKey(variant.kind, t), [&]() -> const Prefab& {
    EnemyKind kind = variant.kind;
    // Copies the kind and the tuning, because this function is kept for the whole run and the
    // variant passed in may be gone by then. The outer one may capture by reference, as it runs at
    // once or not at all.
    return Keep(variant.name, [kind, t](GameObject& root) {
      BuildKind(root, kind, t);
      // Applied after building, so the builders work with sizes for a scale of 1 and the whole
      // tree grows around the root's origin on the ground.
      if (t.scale != 1.0f) root.transform().SetLocalScale(Vec3(t.scale));
    });
  });
}

// Makes the same name and tuning as the plain entry in EnemyVariants, hence the same key and the
// same prefab address.
const Prefab& EnemyPrefab(EnemyKind kind) { return EnemyPrefab(EnemyVariant{EnemyKindName(kind), kind, {}}); }

const std::vector<EnemyVariant>& EnemyVariants() {
  using K = EnemyKind;
  // Values follow the order of the defaults table, and empty braces take everything from it.
  // EnemyCarRapid, for example, trades health (110 instead of 150) and damage (25 instead of 40)
  // for a shot every 1.0 instead of 2.0.
  static const std::vector<EnemyVariant> variants = {
      {"EnemyCar", K::EnemyCar, {}},
      {"EnemyCarHeavy", K::EnemyCar, {300, 7, 2.6f, 70, 1.2f, {0.35f, 0.08f, 0.08f, 1}}},
      {"EnemyCarRapid", K::EnemyCar, {110, 13, 1.0f, 25, 0.95f, {0.9f, 0.3f, 0.2f, 1}}},
      {"FlyingCar", K::FlyingCar, {}},
      {"FlyingCarRaider", K::FlyingCar, {100, 16, 1.2f, 30, 0.9f, {0.55f, 0.25f, 0.8f, 1}}},
      {"GunPost", K::GunPost, {}},
      {"GroundRobot", K::GroundRobot, {}},
      {"GroundRobotBrute", K::GroundRobot, {400, 4.5f, 3.0f, 80, 1.3f, {0.35f, 0.3f, 0.25f, 1}}},
      {"FlyingEnemy", K::FlyingEnemy, {}},
      {"FlyingEnemySwarm", K::FlyingEnemy, {70, 15, 1.0f, 18, 0.75f, {0.6f, 0.6f, 0.2f, 1}}},
      {"MuscleCar", K::MuscleCar, {}},
      {"MuscleCarRam", K::MuscleCar, {320, 18, 0, 0, 1.1f, {0.1f, 0.1f, 0.1f, 1}}},
      {"WalkingRobot", K::WalkingRobot, {}},
      {"WalkingRobotSniper", K::WalkingRobot, {80, 0, 1.6f, 30, 1, {0.4f, 0.3f, 0.45f, 1}}},
      {"GunTower", K::GunTower, {}},
      {"GunTowerFortress", K::GunTower, {600, 0, 1.4f, 50, 1.15f, {0.35f, 0.36f, 0.4f, 1}}},
      {"ShootingCar", K::ShootingCar, {}},
      {"ShootingCarGatling", K::ShootingCar, {220, 8, 0.5f, 10, 1.05f, {0.25f, 0.3f, 0.15f, 1}}},
  };
  return variants;
}

std::vector<const Prefab*> FreeModeEnemyVariants() {
  // The list is put together anew on each call, but the prefabs behind the pointers come from the
  // cache and stay the same.
  std::vector<const Prefab*> out;
  // Walking robots stay out of free mode: their deaths are not counted and the
  // bus's guns do not reach their health, so a robot among the first draws
  // would hold back every reinforcement.
  for (const EnemyVariant& v : EnemyVariants())
    if (v.kind != EnemyKind::WalkingRobot) out.push_back(&EnemyPrefab(v));
  return out;
}

void RegisterEnemyTemplates() {
  // The plain variants repeat the kinds' names, and both loops then pass the same prefab, so the
  // second call does not change what a name stands for. Only Prefab records are made here; no
  // mesh, material or object is created until a build function runs.
  for (EnemyKind kind : AllEnemyKinds()) RegisterEnemyTemplate(EnemyKindName(kind), EnemyPrefab(kind));
  for (const EnemyVariant& v : EnemyVariants()) RegisterEnemyTemplate(v.name, EnemyPrefab(v));
}

// ---- Projectiles and effects ----------------------------------------------

namespace {

// Without gravity and drag a shot keeps the velocity it was given and flies straight, and with
// rotation frozen it does not tumble. The sleep threshold of 0 keeps physics from putting a slow
// one to rest.
Rigidbody& Projectile(GameObject& root, float mass) {
  auto& body = root.AddComponent<Rigidbody>();
  body.SetMass(mass);
  body.SetUseGravity(false);
  body.SetDrag(0.0f);
  body.SetAngularDrag(0.0f);
  body.SetConstraints(kFreezeRotation);
  body.SetSleepThreshold(0.0f);
  return body;
}

TrailRenderer& Trail(GameObject& root, Vec4 color, float width, float time) {
  auto& trail = root.AddComponent<TrailRenderer>();
  trail.time = time;
  trail.startWidth = width;
  trail.endWidth = 0.0f;
  trail.startColor = color;
  // Same colour with alpha 0, so the tail fades out without a shift in hue while it narrows to
  // nothing.
  trail.endColor = Vec4(Vec3(color), 0.0f);
  return trail;
}

ParticleSystem& Burst(GameObject& go, int count, float speed, float lifetime, float size, Vec4 from, Vec4 to) {
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.looping = false;
  // Nothing is emitted over time: the particles all come from the one burst, and as the system
  // does not loop it is spent after that. Particles grow to two and a half times their size while
  // the colour runs from one value to the other.
  ps.emissionRate = 0.0f;
  ps.burstCount = count;
  ps.duration = 0.1f;
  ps.startSpeed = speed;
  ps.startLifetime = lifetime;
  ps.startSize = size;
  ps.endSize = size * 2.5f;
  ps.startColor = from;
  ps.endColor = to;
  ps.coneAngle = 180.0f;
  ps.playOnAwake = true;
  return ps;
}

}  // namespace

const Prefab& EnemyMissilePrefab(float damage) {
  // Damage is built into the prefab, so each value gets its own: 40 gives the key
  // "missile40.000000,40.000000,40.000000". The leading word keeps it apart from orbs of the same
  // damage in the shared cache.
  return CachedPrefab(Key("missile", Vec3(damage)), [damage]() -> const Prefab& {
    return Keep("EnemyMissile", [damage](GameObject& root) {
      Projectile(root, 1.0f);
      layers::ApplyEnemyLayerMatrix();
      root.SetLayer(layers::kEnemyShot);
      Shape(root, "Body", Cylinder(0.16f, 1.1f, 8), Paint(Vec4(0.85f, 0.85f, 0.8f, 1.0f)), Vec3(0.0f),
            Vec3(90.0f, 0.0f, 0.0f));
      Shape(root, "Nose", Cone(0.16f, 0.35f), Paint(kRedGlow), Vec3(0.0f, 0.0f, 0.72f), Vec3(90.0f, 0.0f, 0.0f));
      Shape(root, "Fins", Box(Vec3(0.6f, 0.05f, 0.25f)), Paint(kDark), Vec3(0.0f, 0.0f, -0.45f));
      Shape(root, "Flame", Sphere(0.14f), Glow(Vec4(1.0f, 0.6f, 0.15f, 1.0f)), Vec3(0.0f, 0.0f, -0.6f));
      Trail(root, Vec4(0.8f, 0.8f, 0.8f, 0.6f), 0.3f, 0.5f);
      auto& hit = root.AddComponent<CapsuleCollider>();
      hit.SetRadius(0.3f);
      hit.SetHeight(1.4f);
      // Lays the capsule along z, the way the body and nose point. As a trigger it reports a hit
      // without pushing what it touches.
      hit.SetDirection(2);
      hit.SetIsTrigger(true);
      auto& missile = root.AddComponent<EnemyMissileObject>();
      missile.PlayerDamageCounter = damage;
      missile.HitParticles = &HitSparksPrefab();
    });
  });
}

const Prefab& EnergyOrbPrefab(float damage) {
  return CachedPrefab(Key("orb", Vec3(damage)), [damage]() -> const Prefab& {
    return Keep("EnergyOrb", [damage](GameObject& root) {
      Projectile(root, 0.2f);
      layers::ApplyEnemyLayerMatrix();
      root.SetLayer(layers::kEnemyShot);
      root.AddComponent<MeshRenderer>(Sphere(0.22f), Glow(Vec4(0.95f, 0.25f, 1.0f, 1.0f)));
      Trail(root, Vec4(0.9f, 0.3f, 1.0f, 0.8f), 0.25f, 0.25f);
      auto& hit = root.AddComponent<SphereCollider>();
      // Larger than the visible ball of 0.22, so a near miss to the eye still counts as a hit.
      hit.SetRadius(0.35f);
      hit.SetIsTrigger(true);
      auto& orb = root.AddComponent<EnemyOrb>();
      orb.DamageMulitplier = damage;
      orb.DestroyTime = 3.0f;
    });
  });
}

const Prefab& OrbProjectilePrefab(float damage) {
  // Has a key word of its own, so it never shares a prefab with EnergyOrbPrefab at equal damage.
  // It also differs in leaving the object's layer alone, where the enemies' shots are put on
  // kEnemyShot.
  return CachedPrefab(Key("playerorb", Vec3(damage)), [damage]() -> const Prefab& {
    return Keep("OrbProjectile", [damage](GameObject& root) {
      Projectile(root, 1.0f);
      root.AddComponent<MeshRenderer>(Sphere(0.35f), Glow(Vec4(0.2f, 0.85f, 1.0f, 1.0f)));
      Trail(root, Vec4(0.3f, 0.9f, 1.0f, 0.8f), 0.4f, 0.3f);
      auto& hit = root.AddComponent<SphereCollider>();
      hit.SetRadius(0.5f);
      hit.SetIsTrigger(true);
      auto& orb = root.AddComponent<OrbMover>();
      orb.DamageMultiplier = damage;
      orb.HitParticles = &HitSparksPrefab();
    });
  });
}

const Prefab& BlastPrefab() {
  static const Prefab prefab{"Blast", [](GameObject& root) {
                               Burst(root, 70, 11.0f, 0.9f, 0.9f, Vec4(1.0f, 0.75f, 0.2f, 1.0f),
                                     Vec4(0.6f, 0.1f, 0.0f, 0.0f));
                               // The smoke needs its own object because its speed, lifetime and
                               // pull differ from the fire's; as a child it is removed along with
                               // the root.
                               GameObject& smoke = Child(root, "Smoke");
                               auto& s = Burst(smoke, 30, 3.0f, 2.2f, 1.4f, Vec4(0.25f, 0.22f, 0.2f, 0.8f),
                                               Vec4(0.1f, 0.1f, 0.1f, 0.0f));
                               // Points upwards, so the smoke rises instead of falling.
                               s.gravity = Vec3(0.0f, 1.5f, 0.0f);
                               s.emissive = false;
                               // Has to outlast the slowest particle: the smoke lives 2.2 seconds
                               // after a burst phase of 0.1, which ends at 2.3. Raise the lifetime
                               // and this has to go up too.
                               root.AddComponent<RemoveAfter>().seconds = 2.5f;
                             }};
  return prefab;
}

const Prefab& HitSparksPrefab() {
  static const Prefab prefab{"HitSparks", [](GameObject& root) {
                               auto& ps = Burst(root, 24, 7.0f, 0.4f, 0.25f, Vec4(1.0f, 0.9f, 0.4f, 1.0f),
                                                Vec4(1.0f, 0.3f, 0.0f, 0.0f));
                               ps.gravity = Vec3(0.0f, -9.0f, 0.0f);
                               // Leaves ample time, as the sparks are gone after about 0.5
                               // seconds.
                               root.AddComponent<RemoveAfter>().seconds = 1.0f;
                             }};
  return prefab;
}

const Prefab& TrafficCarPrefab() {
  static const Prefab prefab{"TrafficCar", [](GameObject& root) {
                               root.SetTag(std::string(enemy::kVehicleTag));
                               KinematicBody(root, 1100.0f);
                               // The renderer sits on the root, whose origin is on the road, so
                               // the mesh itself is raised: 0.9 high around 0.8, it spans 0.35 to
                               // 1.25.
                               root.AddComponent<MeshRenderer>(RaisedBox(Vec3(2.0f, 0.9f, 4.3f), 0.8f),
                                                               Paint(Vec4(0.85f, 0.82f, 0.3f, 1.0f)));
                               GameObject& cabin = Child(root, "Cabin", Vec3(0.0f, 1.6f, -0.2f));
                               Shape(cabin, "Roof", Box(Vec3(1.8f, 0.7f, 2.2f)), Paint(Vec4(0.85f, 0.82f, 0.3f, 1)));
                               Shape(cabin, "Windows", Box(Vec3(1.85f, 0.45f, 1.9f)), Paint(kGlass));
                               Wheels(root, 1.0f, 0.42f, 1.4f, -1.4f, 0.42f, 0.3f);
                               Solid(root, Vec3(2.0f, 1.8f, 4.3f), Vec3(0.0f, 1.05f, 0.0f));
                               auto& obstacle = root.AddComponent<NavMeshObstacle>();
                               // Wider and longer than the collider by 0.2, so agents plan their
                               // way 0.1 clear of each side.
                               obstacle.size = Vec3(2.2f, 1.8f, 4.5f);
                               obstacle.center = Vec3(0.0f, 1.05f, 0.0f);
                               root.AddComponent<TrafficVehicleDriver>();
                               // Wired without a bar, blast point or parts to shatter: traffic
                               // gets just its health and the wreck that goes with it.
                               auto& health = root.AddComponent<MuscleCarHealthFunctionality>();
                               health.EnemyHealth = 60.0f;
                               health.DestroyedCar = &TrafficWreckPrefab();
                             }};
  return prefab;
}

const Prefab& TrafficWreckPrefab() {
  static const Prefab prefab{"TrafficWreck", [](GameObject& root) {
                               root.AddComponent<MeshRenderer>(RaisedBox(Vec3(2.0f, 0.7f, 4.3f), 0.45f), Burnt());
                               Shape(root, "Cabin", Box(Vec3(1.7f, 0.5f, 2.0f)), Burnt(), Vec3(0.0f, 1.05f, -0.3f),
                                     Vec3(0.0f, 0.0f, 8.0f));
                               Solid(root, Vec3(2.0f, 1.4f, 4.3f), Vec3(0.0f, 0.7f, 0.0f));
                               // The wreck has no RemoveAfter, so it stays in the way and agents
                               // still have to go round it.
                               auto& obstacle = root.AddComponent<NavMeshObstacle>();
                               obstacle.size = Vec3(2.2f, 1.4f, 4.5f);
                               obstacle.center = Vec3(0.0f, 0.7f, 0.0f);
                               // Turned by -90 degrees about x, which makes forward point up, so
                               // the narrow cone below sends the smoke upwards.
                               GameObject& smoke = Child(root, "Smoke", Vec3(0.0f, 1.3f, 0.0f), Vec3(-90, 0, 0));
                               auto& ps = smoke.AddComponent<ParticleSystem>();
                               ps.emissionRate = 6.0f;
                               ps.startLifetime = 3.0f;
                               ps.startSpeed = 1.5f;
                               ps.startSize = 0.8f;
                               ps.endSize = 2.5f;
                               ps.startColor = Vec4(0.2f, 0.2f, 0.2f, 0.7f);
                               ps.endColor = Vec4(0.3f, 0.3f, 0.3f, 0.0f);
                               ps.coneAngle = 15.0f;
                               ps.emissive = false;
                               // Room to spare: 6 particles a second living 3 seconds each make
                               // about 18 at a time.
                               ps.maxParticles = 40;
                             }};
  return prefab;
}

const Prefab& PrisonerPrefab() {
  static const Prefab prefab{"Prisoner", [](GameObject& root) {
                               const Vec4 suit(0.95f, 0.5f, 0.1f, 1.0f);
                               GameObject& torso = Child(root, "Torso", Vec3(0.0f, 1.25f, 0.0f));
                               Shape(torso, "Chest", Box(Vec3(0.55f, 0.7f, 0.3f)), Paint(suit));
                               GameObject& head = Child(torso, "Head", Vec3(0.0f, 0.55f, 0.0f));
                               Shape(head, "Face", Sphere(0.2f), Paint(Vec4(0.85f, 0.65f, 0.5f, 1.0f)));
                               for (float side : {-1.0f, 1.0f}) {
                                 // The arm's origin is at the shoulder and the sleeve hangs below
                                 // it, so turning the arm swings it from the top. The legs hang on
                                 // the root and stay still when the torso turns.
                                 GameObject& arm =
                                     Child(torso, side < 0 ? "ArmL" : "ArmR", Vec3(side * 0.36f, 0.3f, 0.0f));
                                 Shape(arm, "Sleeve", Box(Vec3(0.15f, 0.65f, 0.15f)), Paint(suit),
                                       Vec3(0.0f, -0.3f, 0.0f));
                                 Shape(root, side < 0 ? "LegL" : "LegR", Box(Vec3(0.2f, 0.9f, 0.2f)), Paint(suit),
                                       Vec3(side * 0.14f, 0.45f, 0.0f));
                               }
                               root.AddComponent<Animator>().controller = PrisonerController();
                               root.AddComponent<PrisonerAnimation>();
                             }};
  return prefab;
}

AnimatorControllerPtr WalkingRobotController(float shotInterval) {
  // One controller per interval, since the interval is baked into the shoot clip's length. Robots
  // that fire at the same rate share one; the key is compared as an exact float.
  static std::map<float, AnimatorControllerPtr> cache;
  if (auto it = cache.find(shotInterval); it != cache.end()) return it->second;
  using Mode = AnimatorCondition::Mode;
  auto c = std::make_shared<AnimatorController>();
  c->name = "WalkingRobot";
  c->AddParameter("StartWalk", AnimatorParameterType::Bool);
  c->AddParameter("Shoot", AnimatorParameterType::Bool);
  // Spelled the same way in the state and the transitions below. A name changed in one place alone
  // would no longer match.
  c->AddParameter("Electricuted", AnimatorParameterType::Bool);
  c->AddParameter("Move", AnimatorParameterType::Float);
  c->AddParameter("Idle", AnimatorParameterType::Float);
  c->AddParameter("Dead", AnimatorParameterType::Trigger);

  // Three idle poses blended by "Idle": breathing, looking round, checking the rifle.
  auto idle0 = std::make_shared<AnimationClip>("Idle0", 3.0f, WrapMode::Loop);
  idle0->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 0, Wave(3.0f, 3.0f));
  auto idle1 = std::make_shared<AnimationClip>("Idle1", 4.0f, WrapMode::Loop);
  idle1->SetCurve("Torso/Head", AnimatedProperty::LocalEulerAngles, 1, Wave(4.0f, 40.0f));
  auto idle2 = std::make_shared<AnimationClip>("Idle2", 2.5f, WrapMode::Loop);
  // Swings around -30 degrees, between -55 and -5, so the arm stays on one side of its rest pose
  // while it moves.
  idle2->SetCurve("Torso/ArmR", AnimatedProperty::LocalEulerAngles, 0, Wave(2.5f, 25.0f, 0.0f, -30.0f));
  AnimatorState& idle = c->AddState("Idle");
  idle.blendParameter = "Idle";
  // The numbers are values of the "Idle" parameter: 0, 1 and 2 show one pose purely, and values
  // between them blend two neighbours.
  idle.blendChildren = {{0.0f, idle0}, {1.0f, idle1}, {2.0f, idle2}};

  c->AddState("Walk", Clip(StrideClip("RobotWalk", 1.1f, 24.0f, true)));
  c->AddState("Run", Clip(StrideClip("RobotRun", 0.6f, 42.0f, true)));

  // Fire from the hip once per loop, the rifle kicking up: the loop length is
  // the rate of fire.
  auto shoot = std::make_shared<AnimationClip>("RobotShoot", shotInterval, WrapMode::Loop);
  // The interval has to be longer than kWalkingRobotShotDelay, or the kick and the shot event
  // would lie beyond the loop's end. The third key is capped at the interval, so with a short one
  // the arm returns by the end of the loop and no key lies past it.
  shoot->SetCurve("Torso/ArmR", AnimatedProperty::LocalEulerAngles, 0,
                  AnimationCurve({{0.0f, 0.0f},
                                  {kWalkingRobotShotDelay, -8.0f},
                                  {std::min(shotInterval, kWalkingRobotShotDelay + 0.2f), 0.0f},
                                  {shotInterval, 0.0f}}));
  shoot->AddEvent(kWalkingRobotShotDelay, "EnemyShoot");
  c->AddState("Shoot", Clip(shoot));

  // Stunned: the robot shakes, then the knock-out near the clip's end.
  auto stun = std::make_shared<AnimationClip>("RobotElectricuted", 1.2f, WrapMode::Once);
  stun->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 2, Wave(0.15f, 12.0f));
  stun->AddEvent(1.1f, "DisableThings");
  c->AddState("Electricuted", Clip(stun));

  // ClampForever holds the last frame, so the fallen robot does not spring back up when the clip
  // ends.
  auto death = std::make_shared<AnimationClip>("RobotDeath", 1.2f, WrapMode::ClampForever);
  death->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 0, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, -80.0f));
  // Starts at 1.6 because that is where Biped puts this robot's torso: hips at 1.1 plus half of
  // the torso's height of 1.0. Change either in BuildWalkingRobot and the torso would jump as it
  // dies.
  death->SetCurve("Torso", AnimatedProperty::LocalPosition, 1, AnimationCurve::Linear(0.0f, 1.6f, 1.0f, 0.5f));
  c->AddState("Dead", Clip(death));
  c->defaultState = "Idle";

  c->AddTransition("", "Dead", {{Mode::If, "Dead"}}).duration = 0.1f;
  // "Electricuted" is a Bool that stays on, so the source states are listed one by one; "Dead" is
  // not among them, and a dead robot cannot be stunned back to life.
  for (const char* from : {"Idle", "Walk", "Run", "Shoot"})
    c->AddTransition(from, "Electricuted", {{Mode::If, "Electricuted"}}).duration = 0.1f;
  c->AddTransition("Electricuted", "Idle", {{Mode::IfNot, "Electricuted"}}).duration = 0.2f;
  for (const char* from : {"Idle", "Walk", "Run"}) c->AddTransition(from, "Shoot", {{Mode::If, "Shoot"}});
  // Shooting always ends in Idle; a robot that should move on starts walking or running from
  // there.
  c->AddTransition("Shoot", "Idle", {{Mode::IfNot, "Shoot"}}).duration = 0.15f;
  // Listed before the walk transition because both match when StartWalk is on and Move is above
  // 0.5; at 0.8 the robot should break into a run directly.
  c->AddTransition("Idle", "Run", {{Mode::If, "StartWalk"}, {Mode::Greater, "Move", 0.5f}}).duration = 0.15f;
  c->AddTransition("Idle", "Walk", {{Mode::If, "StartWalk"}}).duration = 0.2f;
  c->AddTransition("Walk", "Run", {{Mode::Greater, "Move", 0.5f}}).duration = 0.15f;
  // A Move of exactly 0.5 satisfies neither this test nor the opposite one, so the robot keeps the
  // gait it has.
  c->AddTransition("Run", "Walk", {{Mode::Less, "Move", 0.5f}}).duration = 0.15f;
  for (const char* from : {"Walk", "Run"}) c->AddTransition(from, "Idle", {{Mode::IfNot, "StartWalk"}}).duration = 0.2f;
  // Stored once it is complete, so a later caller never gets a half-built controller.
  cache[shotInterval] = c;
  return c;
}

}  // namespace rb

namespace rb {
namespace {
// Linking the templates in registers them, before any scene is built.
[[maybe_unused]] const bool kTemplatesRegistered = (RegisterEnemyTemplates(), true);
}  // namespace
}  // namespace rb
