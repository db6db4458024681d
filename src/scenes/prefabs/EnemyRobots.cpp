// The two-legged enemies and the captive: the ground robot (shoulder missile
// launchers), the walking robot (a rifle, driven by its animator's clip
// events) and the prisoner; with the stride, idle and mood clips they move by.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyRobotMover.h"
#include "enemies/EnemyRobotShooter.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/GroundEnemyAI.h"
#include "enemies/PrisonerAnimation.h"
#include "enemies/RobotFootSteps.h"
#include "enemies/WalkingRobotHealth.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "scenes/Layers.h"
#include "scenes/prefabs/EnemyPrefabParts.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace rb {
namespace enemy_parts {
namespace {

// Legs swing opposite each other; the foot events land when each foot is down.
std::shared_ptr<AnimationClip> StrideClip(const char* name, float length, float swing, bool footsteps) {
  // Every clip path is a string that has to match the child names Biped creates ("Hips/LegL",
  // "Hips/LegR", "Torso"), so renaming a part means changing the clips as well.
  auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
  clip->SetCurve("Hips/LegL", AnimatedProperty::LocalEulerAngles, 0, Wave(length, swing));
  // The 0.5f puts the right leg half a cycle from the left. The torso then sways about its upright
  // axis by 15% of the leg swing: a swing of 24 degrees gives 3.6, one of 42 gives 6.3.
  clip->SetCurve("Hips/LegR", AnimatedProperty::LocalEulerAngles, 0, Wave(length, swing, 0.5f));
  clip->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 1, Wave(length, swing * 0.15f));
  // Only the walking robot asks for these events, as BuildGroundRobot adds no RobotFootSteps. The
  // pitch event sits at the loop's start, ahead of both feet; a 0.6 s run then has RightFoot at
  // 0.15 s and LeftFoot at 0.45 s.
  if (footsteps) {
    clip->AddEvent(0.0f, "RandomPitchGeneratorFunc");
    clip->AddEvent(length * 0.25f, "RightFoot");
    clip->AddEvent(length * 0.75f, "LeftFoot");
  }
  return clip;
}

// Built on the first call and shared by all ground robots afterwards, so a change made through one
// robot's controller pointer would reach the others.
AnimatorControllerPtr GroundRobotController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "GroundRobot";
    c->AddParameter("Idle", AnimatorParameterType::Trigger);
    c->AddParameter("Walk", AnimatorParameterType::Trigger);
    c->AddState("Walk", Clip(StrideClip("GroundRobotWalk", 0.9f, 28.0f, false)));
    auto idle = std::make_shared<AnimationClip>("GroundRobotIdle", 2.0f, WrapMode::Loop);
    idle->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 1, Wave(2.0f, 12.0f));
    c->AddState("Idle", Clip(idle));
    // A new robot is already striding before either trigger has been set.
    c->defaultState = "Walk";
    // The empty source name ties these two transitions to no particular state, unlike the named
    // sources in WalkingRobotController.
    c->AddTransition("", "Idle", {{AnimatorCondition::Mode::If, "Idle"}}).duration = 0.15f;
    c->AddTransition("", "Walk", {{AnimatorCondition::Mode::If, "Walk"}}).duration = 0.15f;
    return c;
  }();
  return controller;
}

// One shared controller for all prisoners. The mood transitions start only from "Waiting" and none
// leads out of a mood, so the first mood triggered is the one that keeps looping.
AnimatorControllerPtr PrisonerController() {
  static AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Prisoner";
    c->AddState("Waiting");
    // One row supplies a mood's trigger, state and clip, all under the same name; adding a mood
    // takes one more row and nothing else in this function.
    struct Mood {
      const char* name;
      const char* path;
      int axis;
      float length, amplitude;
    };
    const Mood moods[] = {{"Angry", "ArmR", 0, 0.6f, 50.0f},
                          {"Standing", "Torso", 1, 3.0f, 4.0f},
                          {"Psycho", "Head", 1, 0.5f, 45.0f},
                          {"Sad", "Head", 0, 4.0f, 10.0f},
                          {"Rebel", "ArmL", 2, 1.0f, 60.0f}};
    for (const Mood& m : moods) {
      c->AddParameter(m.name, AnimatorParameterType::Trigger);
      auto clip = std::make_shared<AnimationClip>(m.name, m.length, WrapMode::Loop);
      // The std::string makes this compare text; == on two char pointers would compare addresses.
      // The offset shifts the middle of the swing, so the sad head nods between 15 and 35 degrees
      // instead of 10 either side of level.
      float offset = std::string(m.name) == "Sad" ? 25.0f : 0.0f;
      clip->SetCurve(m.path, AnimatedProperty::LocalEulerAngles, m.axis, Wave(m.length, m.amplitude, 0.0f, offset));
      c->AddState(m.name, Clip(clip));
      c->AddTransition("Waiting", m.name, {{AnimatorCondition::Mode::If, m.name}});
    }
    return c;
  }();
  return controller;
}

// Legs on hip pivots, a torso with head and arms: shared by both robots.
struct RobotBody {
  GameObject* torso;
  GameObject* head;
  GameObject* armL;
  GameObject* armR;
  MeshRenderer* skin;
};

RobotBody Biped(GameObject& root, const EnemyTuning& t, float hipHeight, Vec3 torsoSize) {
  GameObject& hips = Child(root, "Hips", Vec3(0.0f, hipHeight, 0.0f));
  for (float side : {-1.0f, 1.0f}) {
    GameObject& leg = Child(hips, side < 0 ? "LegL" : "LegR", Vec3(side * torsoSize.x * 0.28f, 0.0f, 0.0f));
    // The thigh's centre is half its own length below the leg object, which puts its top at the
    // pivot, so turning the leg swings it from the hip.
    Shape(leg, "Thigh", Box(Vec3(0.32f, hipHeight * 0.9f, 0.36f)), Paint(kSteel), Vec3(0, -hipHeight * 0.45f, 0));
    Shape(leg, "Foot", Box(Vec3(0.42f, 0.18f, 0.7f)), Paint(kDark), Vec3(0.0f, -hipHeight + 0.09f, 0.12f));
  }
  GameObject& torso = Child(root, "Torso", Vec3(0.0f, hipHeight + torsoSize.y * 0.5f, 0.0f));
  // The torso object carries its own mesh, while the arms below are left as bare pivots: each
  // robot's builder hangs its own arm shapes on them.
  auto& skin = torso.AddComponent<SkinnedMeshRenderer>(Box(torsoSize), Paint(t.color));
  GameObject& head = Child(torso, "Head", Vec3(0.0f, torsoSize.y * 0.5f + 0.3f, 0.05f));
  Shape(head, "Dome", Sphere(0.3f), Paint(kSteel));
  Shape(head, "Visor", Box(Vec3(0.42f, 0.1f, 0.1f)), Glow(kRedGlow), Vec3(0.0f, 0.02f, 0.27f));
  GameObject& armL = Child(torso, "ArmL", Vec3(-torsoSize.x * 0.5f - 0.2f, torsoSize.y * 0.3f, 0.0f));
  GameObject& armR = Child(torso, "ArmR", Vec3(torsoSize.x * 0.5f + 0.2f, torsoSize.y * 0.3f, 0.0f));
  return {&torso, &head, &armL, &armR, &skin};
}

}  // namespace

// Assembles the ground robot in dependency order: the body first, since the launchers hang from
// its torso, then the bar, zone and hull, and last the health, which takes references to all of
// them.
void BuildGroundRobot(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  Speaker(root);
  Agent(root, t.speed, 10.0f, 0.9f, 3.2f);
  RobotBody robot = Biped(root, t, 1.3f, Vec3(1.5f, 1.2f, 0.9f));
  // Shoulder launchers fire one missile each per volley.
  GameObject& launchers = Child(*robot.torso, "Launchers");
  // Index 0 is the left launcher and 1 the right; the AI's two missile locations are filled from
  // this array below.
  Ref<GameObject> points[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    GameObject& pod = Child(launchers, i == 0 ? "LauncherL" : "LauncherR", Vec3(side * 1.0f, 0.45f, 0.0f));
    Shape(pod, "Box", Box(Vec3(0.5f, 0.5f, 1.1f)), Paint(kDark));
    Shape(pod, "Tubes", Box(Vec3(0.4f, 0.4f, 0.05f)), Glow(Vec4(1.0f, 0.5f, 0.1f, 1.0f)), Vec3(0.0f, 0.0f, 0.56f));
    // The pod's front face is 0.55 ahead of its centre, so a point at 0.8 starts the missile 0.25
    // clear of the pod.
    points[i] = Child(pod, i == 0 ? "MissileLocation" : "MissileLocationB", Vec3(0.0f, 0.0f, 0.8f));
  }
  Shape(*robot.armL, "Arm", Box(Vec3(0.3f, 1.0f, 0.3f)), Paint(kSteel), Vec3(0.0f, -0.45f, 0.0f));
  Shape(*robot.armR, "Arm", Box(Vec3(0.3f, 1.0f, 0.3f)), Paint(kSteel), Vec3(0.0f, -0.45f, 0.0f));
  auto& animator = root.AddComponent<Animator>();
  animator.controller = GroundRobotController();

  GameObject& blastAt = Child(root, "BlastLocation", Vec3(0.0f, 2.0f, 0.0f));
  HealthBar bar = MakeHealthBar(root, 3.9f);
  // The zone reaches 18 units to each side and from 3 below the root to 11 above it. The hull only
  // wraps the body, from the ground to 3.4. Both are box colliders, so CarHealth is told
  // explicitly which is which.
  BoxCollider& zone = Zone(root, Vec3(36.0f, 14.0f, 36.0f), Vec3(0.0f, 4.0f, 0.0f));
  BoxCollider& hull = Solid(root, Vec3(1.8f, 3.4f, 1.2f), Vec3(0.0f, 1.7f, 0.0f));
  auto& ai = root.AddComponent<GroundEnemyAI>();
  ai.EnemyMissileLocation = points[0];
  ai.EnemyMissileLocationB = points[1];
  // The AI keeps just the address, so the prefab returned here has to outlive the robot.
  ai.EnemyMissile = &EnemyMissilePrefab(t.damage);
  ai.EnemyMissileFireRate = t.fireRate;
  ai.AnimationController = animator;
  auto& health = CarHealth(root, t.health, bar, blastAt, launchers, *robot.skin, &zone, hull);
  health.RobotEnemy = true;
  health.DestructionObjectB = *robot.head;
}

// Unlike the ground robot, this one doesn't go through CarHealth: it has its own health component,
// and its bar is filled and linked here by hand.
void BuildWalkingRobot(GameObject& root, const EnemyTuning& t) {
  root.SetTag("Enemy");
  // Light, so that the knock-out's impulses of 5 throw it visibly.
  KinematicBody(root, 1.0f);
  AudioSource& speaker = Speaker(root);
  // The speed is a fixed 2.5, where the ground robot passes t.speed; the tuning supplies this
  // robot's colour, damage, health and fire rate.
  Agent(root, 2.5f, 8.0f, 0.6f, 2.6f);
  RobotBody robot = Biped(root, t, 1.1f, Vec3(1.0f, 1.0f, 0.6f));
  Shape(*robot.armL, "Arm", Box(Vec3(0.22f, 0.9f, 0.22f)), Paint(kSteel), Vec3(0.0f, -0.4f, 0.0f));
  // The rifle hangs from the right arm, so the "Torso/ArmR" curves of the shooting and idle clips
  // carry it, and the muzzle, along with the arm.
  GameObject& rifle = Child(*robot.armR, "Rifle", Vec3(0.0f, -0.1f, 0.3f));
  Shape(*robot.armR, "Arm", Box(Vec3(0.22f, 0.5f, 0.22f)), Paint(kSteel), Vec3(0.0f, -0.2f, 0.0f));
  Shape(rifle, "Body", Box(Vec3(0.16f, 0.22f, 1.1f)), Paint(kDark), Vec3(0.0f, 0.0f, 0.3f));
  Shape(rifle, "Cell", Sphere(0.1f), Glow(Vec4(0.9f, 0.2f, 1.0f, 1.0f)), Vec3(0.0f, 0.12f, 0.1f));
  GameObject& muzzle = Child(rifle, "Muzzle", Vec3(0.0f, 0.0f, 0.95f));

  auto& animator = root.AddComponent<Animator>();
  // Robots with the same fire rate get the same controller object, because the fire rate is the
  // length of the shooting clip.
  animator.controller = WalkingRobotController(t.fireRate);
  // The detection zone: the robot notices the player from 40 units and shoots from 30.
  layers::ApplyLayerMatrix();
  root.SetLayer(layers::kEnemy);
  auto& zone = root.AddComponent<SphereCollider>();
  zone.SetRadius(40.0f);
  // As a trigger the big sphere only reports what enters it; the capsule below is the solid body,
  // reaching from the feet to 2.8.
  zone.SetIsTrigger(true);
  auto& hull = root.AddComponent<CapsuleCollider>();
  hull.SetRadius(0.6f);
  hull.SetHeight(2.8f);
  hull.SetCenter(Vec3(0.0f, 1.4f, 0.0f));

  auto& mover = root.AddComponent<EnemyRobotMover>();
  // Equals the number of idle poses that WalkingRobotController blends, at 0, 1 and 2. Change the
  // two together.
  mover.maxIdleAnim = 3;
  auto& shooter = root.AddComponent<EnemyRobotShooter>();
  shooter.bulletParticle = &EnergyOrbPrefab(t.damage);
  shooter.bulletSpawnPoint = muzzle;
  shooter.bulletSpeed = 45.0f;
  shooter.isWalker = true;
  shooter.FireSound = Sound("MachineGun");

  HealthBar bar = MakeHealthBar(root, 3.1f, 1.6f);
  bar.canvas->GetComponent<Canvas>()->faceCamera = false;  // the robot turns it to the player itself
  // The bar starts full: its maximum, its value and enemyHealth below are all set from t.health
  // and have to agree.
  bar.slider->maxValue = t.health;
  bar.slider->SetValue(t.health);
  auto& health = root.AddComponent<WalkingRobotHealth>();
  health.enemyHealth = t.health;
  health.mainCanvas = *bar.canvas;
  health.healthSlider = *bar.slider;
  health.blast = &BlastPrefab();
  health.BlastSound = Sound("Explosion");

  auto& steps = root.AddComponent<RobotFootSteps>();
  // Footsteps play through the robot's one speaker, made at the top of this function.
  steps.AudioPlayer = speaker;
  steps.RightFootSound = Sound("Footstep");
  steps.LeftFootSound = Sound("Footstep");
  steps.LowerPitch = 0.85f;
  steps.UpperPitch = 1.15f;
}

}  // namespace enemy_parts

using namespace enemy_parts;

// The prefab is made once; its lambda is what builds each prisoner. Legs 0.9 tall stand on the
// ground and the chest, 0.7 tall around 1.25, starts exactly on top of them. The legs hang from
// the root, so a swaying torso leaves them planted.
const Prefab& PrisonerPrefab() {
  static const Prefab prefab{
      "Prisoner", [](GameObject& root) {
        const Vec4 suit(0.95f, 0.5f, 0.1f, 1.0f);
        GameObject& torso = Child(root, "Torso", Vec3(0.0f, 1.25f, 0.0f));
        Shape(torso, "Chest", Box(Vec3(0.55f, 0.7f, 0.3f)), Paint(suit));
        GameObject& head = Child(torso, "Head", Vec3(0.0f, 0.55f, 0.0f));
        Shape(head, "Face", Sphere(0.2f), Paint(Vec4(0.85f, 0.65f, 0.5f, 1.0f)));
        for (float side : {-1.0f, 1.0f}) {
          GameObject& arm = Child(torso, side < 0 ? "ArmL" : "ArmR", Vec3(side * 0.36f, 0.3f, 0.0f));
          Shape(arm, "Sleeve", Box(Vec3(0.15f, 0.65f, 0.15f)), Paint(suit), Vec3(0.0f, -0.3f, 0.0f));
          Shape(root, side < 0 ? "LegL" : "LegR", Box(Vec3(0.2f, 0.9f, 0.2f)), Paint(suit),
                Vec3(side * 0.14f, 0.45f, 0.0f));
        }
        root.AddComponent<Animator>().controller = PrisonerController();
        root.AddComponent<PrisonerAnimation>();
      }};
  return prefab;
}

// Returns the controller for one fire rate, building it on first request and caching it under the
// exact float value. The interval should be longer than kWalkingRobotShotDelay, or the shot's
// event would fall beyond the end of the clip.
AnimatorControllerPtr WalkingRobotController(float shotInterval) {
  static std::map<float, AnimatorControllerPtr> cache;
  if (auto it = cache.find(shotInterval); it != cache.end()) return it->second;
  using Mode = AnimatorCondition::Mode;
  auto c = std::make_shared<AnimatorController>();
  c->name = "WalkingRobot";
  c->AddParameter("StartWalk", AnimatorParameterType::Bool);
  c->AddParameter("Shoot", AnimatorParameterType::Bool);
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
  // With an offset of -30 and a swing of 25 the arm moves between -55 and -5 degrees, so it stays
  // to one side of its rest pose.
  idle2->SetCurve("Torso/ArmR", AnimatedProperty::LocalEulerAngles, 0, Wave(2.5f, 25.0f, 0.0f, -30.0f));
  AnimatorState& idle = c->AddState("Idle");
  idle.blendParameter = "Idle";
  // The parameter shares the state's name. A whole number plays one pose; a value between, such as
  // 0.5, mixes its two neighbours.
  idle.blendChildren = {{0.0f, idle0}, {1.0f, idle1}, {2.0f, idle2}};

  c->AddState("Walk", Clip(StrideClip("RobotWalk", 1.1f, 24.0f, true)));
  c->AddState("Run", Clip(StrideClip("RobotRun", 0.6f, 42.0f, true)));

  // Fire from the hip once per loop, the rifle kicking up: the loop length is
  // the rate of fire.
  auto shoot = std::make_shared<AnimationClip>("RobotShoot", shotInterval, WrapMode::Loop);
  // The std::min keeps the key times from running past the clip's end. If the delay were 0.3, an
  // interval of 1.0 would bring the arm back to rest at 0.5, while an interval of 0.4 would bring
  // it back at 0.4, together with the last key.
  shoot->SetCurve("Torso/ArmR", AnimatedProperty::LocalEulerAngles, 0,
                  AnimationCurve({{0.0f, 0.0f},
                                  {kWalkingRobotShotDelay, -8.0f},
                                  {std::min(shotInterval, kWalkingRobotShotDelay + 0.2f), 0.0f},
                                  {shotInterval, 0.0f}}));
  // The shot leaves at the same instant as the peak of the kick.
  shoot->AddEvent(kWalkingRobotShotDelay, "EnemyShoot");
  c->AddState("Shoot", Clip(shoot));

  // Stunned: the robot shakes, then the knock-out near the clip's end.
  auto stun = std::make_shared<AnimationClip>("RobotElectricuted", 1.2f, WrapMode::Once);
  stun->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 2, Wave(0.15f, 12.0f));
  stun->AddEvent(1.1f, "DisableThings");
  c->AddState("Electricuted", Clip(stun));

  // ClampForever holds the last pose, so the body stays down after the fall.
  auto death = std::make_shared<AnimationClip>("RobotDeath", 1.2f, WrapMode::ClampForever);
  death->SetCurve("Torso", AnimatedProperty::LocalEulerAngles, 0, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, -80.0f));
  // Starts at 1.6 because that is the torso height Biped gives this robot: hips at 1.1 plus half
  // of a torso 1.0 tall. Another body size needs another start value here, or the torso jumps as
  // death begins.
  death->SetCurve("Torso", AnimatedProperty::LocalPosition, 1, AnimationCurve::Linear(0.0f, 1.6f, 1.0f, 0.5f));
  c->AddState("Dead", Clip(death));
  c->defaultState = "Idle";

  // No transition leads out of "Dead", so death is final as far as this controller goes.
  c->AddTransition("", "Dead", {{Mode::If, "Dead"}}).duration = 0.1f;
  // The sources are listed by name, which leaves "Dead" out: a robot that is down cannot be pulled
  // back up into the stun.
  for (const char* from : {"Idle", "Walk", "Run", "Shoot"})
    c->AddTransition(from, "Electricuted", {{Mode::If, "Electricuted"}}).duration = 0.1f;
  c->AddTransition("Electricuted", "Idle", {{Mode::IfNot, "Electricuted"}}).duration = 0.2f;
  for (const char* from : {"Idle", "Walk", "Run"}) c->AddTransition(from, "Shoot", {{Mode::If, "Shoot"}});
  // Shooting ends in "Idle" even if it began from a walk or run; with StartWalk still on, the Idle
  // transitions below then set the robot moving again.
  c->AddTransition("Shoot", "Idle", {{Mode::IfNot, "Shoot"}}).duration = 0.15f;
  // Has to come before the plain walk below, whose single condition also holds here. With
  // StartWalk on, a Move of 0.8 satisfies both and should run; 0.3 satisfies only the walk.
  c->AddTransition("Idle", "Run", {{Mode::If, "StartWalk"}, {Mode::Greater, "Move", 0.5f}}).duration = 0.15f;
  c->AddTransition("Idle", "Walk", {{Mode::If, "StartWalk"}}).duration = 0.2f;
  // Both tests are strict, so a Move of exactly 0.5 keeps the present gait instead of flipping
  // between the two.
  c->AddTransition("Walk", "Run", {{Mode::Greater, "Move", 0.5f}}).duration = 0.15f;
  c->AddTransition("Run", "Walk", {{Mode::Less, "Move", 0.5f}}).duration = 0.15f;
  for (const char* from : {"Walk", "Run"}) c->AddTransition(from, "Idle", {{Mode::IfNot, "StartWalk"}}).duration = 0.2f;
  cache[shotInterval] = c;
  return c;
}

}  // namespace rb
