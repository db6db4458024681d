#include "bot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bot/AutopilotTuning.h"
#include "cameras/EnemyTapDetection.h"
#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "missions/CheckpointTrigger.h"
#include "missions/GameManager.h"
#include "missions/LevelStats.h"
#include "missions/PassengerStop.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "vehicles/PlaneController.h"
#include "weapons/DamageBase.h"

namespace rb {

using namespace autopilot;

namespace {

// Where to aim at an enemy: the middle of its solid hull (a flyer's hull hovers
// above its object), else its object.
Vec3 AimPoint(GameObject& enemy) {
  for (Collider* c : enemy.GetComponentsInChildren<Collider>())
    if (!c->isTrigger() && c->enabled()) return c->transform().TransformPoint(c->center());
  return enemy.transform().position();
}

bool Alive(const EnemyVehicleHealth* car) { return !car->Dead; }
bool Alive(const WalkingRobotHealth* robot) { return !robot->dead; }

// The sharpest turn (degrees) of the route within `within` units past p.
float TurnAhead(const std::vector<Vec3>& route, const Vec3& p, float within) {
  float sharpest = 0.0f;
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    if (Length(Flat(route[i] - p)) > within) continue;
    Vec3 in = route[i] - route[i - 1], out = route[i + 1] - route[i];
    if (LengthSquared(Flat(in)) < 1e-3f || LengthSquared(Flat(out)) < 1e-3f) continue;
    sharpest = std::max(sharpest, std::abs(HeadingError(in, out)));
  }
  return sharpest;
}

}  // namespace

Autopilot::Autopilot(Engine& engine) : engine_(engine) {}

// The session that holds the autopilot may have closed its engine already.
Autopilot::~Autopilot() = default;

void Autopilot::ClearControls() {
  Input& input = engine_.input();
  input.SetAxis(kSource, "Vertical", 0.0f);
  input.SetAxis(kSource, "Horizontal", 0.0f);
  input.SetAxis(kSource, "Lift", 0.0f);
  for (const char* button : {"FireMachineGuns", "FireHandleGun", "FireMissile"})
    input.SetButton(kSource, button, false);
}

void Autopilot::LiftFinger() {
  if (!fingerDown_) return;
  engine_.input().PointerUp(kFinger, fingerAt_);
  fingerDown_ = false;
}

bool Autopilot::Press(const std::string& path) {
  Scene* scene = engine_.activeScene();
  if (!scene) return false;
  std::string reason;
  Selectable* target = FindClickTarget(*scene, path, reason);
  if (!target) return false;
  target->Click();
  return true;
}

bool Autopilot::Click(const std::string& path) {
  if (!Press(path)) return false;
  ++log_.clicks;
  return true;
}

const std::string& Autopilot::intent() const {
  traced_ = intent_ + tapNote_;
  return traced_;
}

void Autopilot::Tick() {
  // A tap lasts one frame, as a finger's would.
  LiftFinger();
  Scene* scene = engine_.activeScene();
  GameManager* gm = GameManager::instance;
  if (!scene || !gm || &gm->gameObject().scene() != scene) {
    ClearControls();
    intent_ = "waiting for a mission";
    return;
  }
  if (!manager_.SameAs(gm)) {
    // A new mission (first, restarted or the next level): read its city afresh.
    manager_ = gm;
    planner_.Capture(*scene);
    route_.clear();
    routeGoal_ = Vec3(1e9f);
    startSeenAt_ = -1;
    finished_ = false;
    reverseUntil_ = stuckSince_ = riseUntil_ = -1;
    crowdedEscapes_ = 0;
  }

  double now = engine_.clock().unscaledTime;
  switch (gm->phase()) {
    case MissionPhase::LevelStart:
      ClearControls();
      intent_ = "reading the start screen";
      if (startSeenAt_ < 0) startSeenAt_ = now;
      if (now - startSeenAt_ >= kReadDelay) Click("LevelStartScreen/OkayLevelStart");
      return;
    case MissionPhase::Paused:
      ClearControls();
      intent_ = "resuming";
      Click("PauseScreen/Resume");
      return;
    case MissionPhase::Playing: Play(*gm); return;
    case MissionPhase::Won:
    case MissionPhase::Lost: finished_ = true; [[fallthrough]];
    default:
      ClearControls();
      intent_ = "done";
      return;
  }
}

void Autopilot::NoteEnemies() {
  Scene* scene = engine_.activeScene();
  auto note = [&](auto* c) {
    if (!Alive(c) || c->gameObject().CompareTag("Vehicle")) return;
    for (const Ref<Component>& r : seen_)
      if (r.SameAs(c)) return;
    seen_.emplace_back(c);
    ++log_.enemiesSeen;
  };
  for (auto* c : EnabledComponents<EnemyVehicleHealth>::In(*scene)) note(c);
  for (auto* c : EnabledComponents<WalkingRobotHealth>::In(*scene)) note(c);
  // Forget the ones that are gone, so the list stays short.
  seen_.erase(std::remove_if(seen_.begin(), seen_.end(), [](const Ref<Component>& r) { return !r; }), seen_.end());
}

std::vector<Autopilot::Target> Autopilot::Targets(GameManager& gm, Vec3* goal, bool* goalIsCheckpoint) const {
  *goalIsCheckpoint = false;
  GameObject* stage = gm.ActiveLevel ? gm.ActiveLevel->currentStage() : nullptr;
  if (stage) {
    if (auto* trigger = CheckpointTrigger::In(*stage); trigger && !trigger->fired()) {
      *goal = trigger->transform().position();
      *goalIsCheckpoint = true;
    }
  }

  std::vector<Target> all;
  Scene& scene = gm.gameObject().scene();
  auto add = [&](auto* c, bool counted) {
    if (!Alive(c) || c->gameObject().CompareTag("Vehicle")) return;
    all.push_back({&c->gameObject(), c, AimPoint(c->gameObject()), counted});
  };
  for (auto* c : EnabledComponents<EnemyVehicleHealth>::In(scene)) add(c, true);
  for (auto* c : EnabledComponents<WalkingRobotHealth>::In(scene)) add(c, false);
  // The current wave's own enemies come first; any counted enemy also counts.
  if (stage && !*goalIsCheckpoint) {
    std::stable_partition(all.begin(), all.end(), [&](const Target& t) {
      for (Transform* p = &t.object->transform(); p; p = p->parent())
        if (&p->gameObject() == stage) return true;
      return false;
    });
  }
  return all;
}

float Autopilot::AvoidWalls(GameObject& bus, float speed) const {
  // Three feelers from the nose, against the city's fixed geometry.
  Vec3 fwd = Normalized(Flat(bus.transform().forward()));
  Vec3 right = Vec3(fwd.z, 0.0f, -fwd.x) * -1.0f;
  Vec3 nose = bus.transform().position() + fwd * 5.0f + Vec3(0.0f, 1.5f, 0.0f);
  float reach = Clamp(6.0f + std::abs(speed) * 0.8f, 6.0f, 24.0f);
  auto free = [&](const Vec3& dir, float length) {
    RaycastHit hit;
    if (!Physics::Raycast(nose, dir, length, Physics::kDefaultRaycastLayers, hit)) return 1.0f;
    if (hit.rigidbody() || hit.normal.y > 0.6f) return 1.0f;  // moving things and the ground do not count
    return hit.distance / length;
  };
  float left = free(Normalized(fwd - right * 0.5f), reach * 0.8f);
  float ahead = free(fwd, reach);
  float rightFree = free(Normalized(fwd + right * 0.5f), reach * 0.8f);
  float push = (1.0f - rightFree) * -0.8f + (1.0f - left) * 0.8f;
  if (ahead < 1.0f) push += (left > rightFree ? -1.0f : 1.0f) * (1.0f - ahead) * 0.6f;
  return push;
}

void Autopilot::DriveTowards(GameObject& bus, const Vec3& goal, float arriveSpeed, float standOff, const Vec3* then) {
  double now = engine_.clock().time;
  Vec3 pos = bus.transform().position();
  Vec3 fwd = Normalized(Flat(bus.transform().forward()));
  Vec3 vel(0.0f);
  if (auto* body = bus.GetComponent<Rigidbody>()) vel = body->velocity();
  float speed = Dot(vel, fwd);

  if (route_.empty() || Distance(Flat(routeGoal_), Flat(goal)) > 6.0f || now >= replanAt_) {
    route_ = planner_.Plan(pos, goal);
    // Where to face on arrival: the route runs on past the goal towards it.
    if (then) route_.push_back(Flat(*then) + Vec3(0.0f, goal.y, 0.0f));
    routeGoal_ = goal;
    replanAt_ = now + 1.0;
    ++log_.replans;
  }

  // Backing out of a wall takes precedence until it is done.
  if (now < reverseUntil_) {
    Drive(bus, reverseThrottle_, reverseSteer_);
    intent_ = "backing out";
    return;
  }

  float ahead = Clamp(7.0f + std::abs(speed) * 0.7f, 7.0f, 22.0f);
  Vec3 look = planner_.SafePoint(PointAlongRoute(route_, pos, ahead), 4.0f);
  float distance = Length(Flat(goal - pos));
  if (distance < ahead && !then) look = planner_.SafePoint(goal, 2.0f);
  float error = HeadingError(fwd, look - pos);

  float desired = kTopSpeed;
  float turn = TurnAhead(route_, pos, 12.0f + std::abs(speed) * 1.2f);
  desired = std::min(desired, Lerp(kTopSpeed, 8.0f, turn / 90.0f));
  if (std::abs(error) > 45.0f) desired = std::min(desired, 7.0f);
  if (standOff > 0.0f) {
    desired = std::min(desired, (distance - standOff) * 0.6f);
    // Close enough but looking away: creep round to face the target.
    if (desired < 4.0f && std::abs(error) > 20.0f) desired = 4.0f;
  } else {
    desired = std::min(desired, arriveSpeed + distance * 0.8f);
  }
  Vec3 predicted = pos + vel * 1.0f + fwd * 5.0f;
  if (planner_.Unsafe(predicted, 2.0f)) desired = std::min(desired, 4.0f);

  float steer = Clamp(error / 25.0f, -1.0f, 1.0f) + AvoidWalls(bus, speed);
  steer = Clamp(steer, -1.0f, 1.0f);
  float throttle = Clamp((desired - speed) * 0.25f, -1.0f, 1.0f);
  // Turning flat out this long without bringing the nose round: the point
  // it steers for lies inside the circle the bus turns on, and it would
  // circle it for good. Backing round swings the nose onto it.
  if (std::abs(error) > kCirclingError && std::abs(steer) > 0.9f && distance > 8.0f) {
    if (circlingSince_ < 0) circlingSince_ = now;
  } else {
    circlingSince_ = -1;
  }
  bool circling = circlingSince_ >= 0 && now - circlingSince_ > kCirclingSeconds;
  if ((std::abs(error) > 110.0f && speed < 4.0f && distance > 8.0f) || circling) {
    // Facing away: reverse round for a while, the nose swinging towards the
    // target.
    circlingSince_ = -1;
    reverseUntil_ = now + 1.5;
    reverseThrottle_ = -0.8f;
    reverseSteer_ = error > 0.0f ? -1.0f : 1.0f;
    throttle = reverseThrottle_;
    steer = reverseSteer_;
  }
  Unstick(throttle, speed, error);
  char state[128];
  std::snprintf(state, sizeof state, " {v %.1f want %.1f err %.0f thr %.2f steer %.2f look %.0f,%.0f route %zu}", speed,
                desired, error, throttle, steer, look.x, look.z, route_.size());
  intent_ += state;
  steer_ = steer;
  Drive(bus, throttle, steer);
}

void Autopilot::Drive(GameObject& bus, float throttle, float steer) {
  Input& input = engine_.input();
  Vec3 pos = bus.transform().position();
  Vec3 fwd = Normalized(Flat(bus.transform().forward()));
  Vec3 right = Normalized(Flat(bus.transform().right()));
  float speed = 0.0f;
  if (auto* body = bus.GetComponent<Rigidbody>()) speed = Dot(body->velocity(), fwd);
  // Where the end of the bus that leads is heading straight on.
  auto wet = [&](const Vec3& dir) { return planner_.Unsafe(pos + dir * kShoreLook, 0.5f); };
  // The bus's footprint a moment on, turned `yaw` degrees to the right: any
  // corner of it over the water.
  auto footprintWet = [&](float yaw, float direction) {
    float a = yaw * kDeg2Rad;
    Vec3 f = fwd * std::cos(a) + right * std::sin(a), r = right * std::cos(a) - fwd * std::sin(a);
    Vec3 centre = pos + f * (direction * kSwingStep);
    for (float along : {-kHalfLength, kHalfLength})
      for (float side : {-kHalfWidth, kHalfWidth})
        if (planner_.Unsafe(centre + f * along + r * side, 0.5f)) return true;
    return false;
  };
  float direction = throttle > 0.05f ? 1.0f : throttle < -0.05f ? -1.0f : 0.0f;
  if (direction != 0.0f) {
    // The turn asked for, else straight on along the shore, else the other
    // way (backing round, the wheels turned right swing the tail right and the
    // nose wide to the left), whichever keeps every corner dry.
    bool dry = false;
    if (!wet(fwd * direction)) {
      for (float option : {steer, 0.0f, -steer, 1.0f, -1.0f}) {
        if (footprintWet(option * direction * kSwing, direction)) continue;
        steer = option;
        dry = true;
        break;
      }
    }
    if (!dry) {
      // Straight at the water: brake if already rolling that way, else stay
      // put (the way out is the other way); a reverse that ran out of room
      // ends here.
      throttle = speed * direction > 0.5f ? -direction : 0.0f;
      if (engine_.clock().time < reverseUntil_ && reverseThrottle_ * direction > 0.0f)
        reverseUntil_ = engine_.clock().time;
    }
  }
  input.SetAxis(kSource, "Vertical", throttle);
  input.SetAxis(kSource, "Horizontal", steer);
}

void Autopilot::Play(GameManager& gm) {
  GameObject* vehicle = gm.activePlayer.get();
  if (!vehicle || !vehicle->activeInHierarchy()) {
    ClearControls();
    return;
  }
  FollowVehicle(*vehicle);
  log_.drivingSeconds += engine_.clock().deltaTime;
  NoteEnemies();
  Vec3 goal(0.0f);
  bool checkpoint = false;
  std::vector<Target> targets = Targets(gm, &goal, &checkpoint);
  GameObject* stage = gm.ActiveLevel ? gm.ActiveLevel->currentStage() : nullptr;
  auto* trigger = checkpoint && stage ? stage->GetComponentInChildren<CheckpointTrigger>() : nullptr;
  if (vehicle->GetComponent<PlaneController>()) return Pilot(*vehicle, targets, trigger);
  // Only a vehicle with a gunner fires at a tap.
  if (vehicle->GetComponent<EnemyTapDetection>()) TapAt(targets, vehicle->transform().position());
  Fire(*vehicle, targets);
  // Passengers get on and off only while the vehicle stands at their stop.
  if (checkpoint) return GoToCheckpoint(*vehicle, goal, dynamic_cast<PassengerStop*>(trigger) != nullptr);
  const Target* chosen = ChooseTarget(targets, vehicle->transform().position());
  hunted_ = chosen ? chosen->object : nullptr;
  if (!chosen) {
    if (InFlight(*vehicle)) return Land(*vehicle);
    intent_ = "waiting for enemies";
    ClearControls();
    return;
  }
  Hunt(*vehicle, *chosen);
}

void Autopilot::FollowVehicle(GameObject& vehicle) {
  if (vehicle_.SameAs(&vehicle)) return;
  // A change of vehicles: what was under way with the old one is over.
  vehicle_ = vehicle;
  route_.clear();
  routeGoal_ = Vec3(1e9f);
  reverseUntil_ = stuckSince_ = riseUntil_ = hangingSince_ = -1;
  crowdedEscapes_ = 0;
  approachSet_ = false;
  ClearControls();
}

void Autopilot::GoToCheckpoint(GameObject& vehicle, const Vec3& goal, bool stopThere) {
  if (InFlight(vehicle)) return Land(vehicle);
  Vec3 pos = vehicle.transform().position();
  if (stopThere && Length(Flat(goal - pos)) < kStopReached) {
    intent_ = "waiting at the stop";
    float speed = 0.0f;
    if (auto* body = vehicle.GetComponent<Rigidbody>()) speed = Dot(body->velocity(), vehicle.transform().forward());
    Drive(vehicle, Clamp(-speed * 0.5f, -1.0f, 1.0f), 0.0f);
    return;
  }
  char where[96];
  std::snprintf(where, sizeof where, " from (%.0f, %.0f) to (%.0f, %.0f)", pos.x, pos.z, goal.x, goal.z);
  intent_ = std::string(stopThere ? "driving to the stop" : "driving to the checkpoint") + where;
  DriveTowards(vehicle, goal, stopThere ? 0.0f : 10.0f, 0.0f);
}

// The first of the wave's own enemies if any is left, else the nearest
// counted one, else whatever still stands. The target stays chosen until it
// goes, or another of the same group is much nearer: switching back and
// forth wastes the approach.
const Autopilot::Target* Autopilot::ChooseTarget(const std::vector<Target>& targets, const Vec3& pos) const {
  const Target* chosen = nullptr;
  const Target* kept = nullptr;
  for (const Target& t : targets) {
    if (t.object == hunted_.get()) kept = &t;
    if (!t.counted) continue;
    if (!chosen)
      chosen = &t;
    else if (Distance(t.position, pos) < Distance(chosen->position, pos) &&
             t.object->transform().parent() == chosen->object->transform().parent())
      chosen = &t;
  }
  if (kept && chosen && kept != chosen && kept->counted == chosen->counted &&
      Distance(chosen->position, pos) > 0.6f * Distance(kept->position, pos))
    chosen = kept;
  if (!chosen && !targets.empty()) chosen = kept ? kept : &targets.front();
  return chosen;
}

void Autopilot::Hunt(GameObject& bus, const Target& chosen) {
  Vec3 pos = bus.transform().position();
  float height = chosen.position.y - planner_.NearestGround(chosen.position).y;
  bool airborne = height > kAirborneHeight;
  // An enemy whose fall counts for nothing is kept at arm's length (walking
  // robots: they shoot from 30 units, and their end moves no wave on).
  float standOff = airborne ? SightDistance(chosen.position) : chosen.counted ? kGroundStandOff : kWaryStandOff;
  char where[96];
  std::snprintf(where, sizeof where, " at (%.0f, %.1f, %.0f) from (%.0f, %.0f)", chosen.position.x, chosen.position.y,
                chosen.position.z, pos.x, pos.z);
  intent_ = std::string(airborne ? "hunting a flyer " : "hunting ") + chosen.object->name() + where;
  // High flyers are met in the air; low ones (flying cars) from the street.
  if (height > kFlightHeight && Wings(bus)) return Fly(bus, chosen.position);
  double now = engine_.clock().time;
  // Rising over a car that stays glued to the bus: from the air the camera
  // looks down past the nose at it.
  if (now < riseUntil_ && riseOver_.SameAs(chosen.object) && Wings(bus)) {
    intent_ += " rising over it";
    return Fly(bus, chosen.position);
  }
  if (InFlight(bus)) return Land(bus);
  if (!hunted_.SameAs(huntedBefore_.get())) {
    huntedBefore_ = hunted_;
    huntedTappedAt_ = now;
    crowdedEscapes_ = 0;
  }
  // A ground enemy is driven at directly, unless it has stood out of sight
  // (behind a corner) for a while: then it is seen from the open like a flyer.
  float range = Length(Flat(chosen.position - pos));
  // A vehicle without a gunner (the gun truck) hits only what lies ahead of
  // its gun ring.
  if (!airborne && !bus.GetComponent<EnemyTapDetection>()) return HuntWithGunRing(bus, chosen, standOff);
  bool hidden = now - huntedTappedAt_ > kOutOfSight && range < standOff * 2.0f;
  if (!airborne && range < kCrowdedRange && now - huntedTappedAt_ > kCrowdedSeconds && now >= reverseUntil_)
    EscapeCrowding(bus, chosen);
  if (!airborne && !hidden) {
    DriveTowards(bus, chosen.position, 0.0f, standOff);
    return;
  }
  Watch(bus, chosen, standOff, height);
}

// The gun truck: arrived, it turns to face the enemy instead of looking for a
// spot the camera sees it from; round a corner from it, it drives on until
// nothing stands between; too near for the ring to bear, it backs off first.
void Autopilot::HuntWithGunRing(GameObject& truck, const Target& chosen, float standOff) {
  double now = engine_.clock().time;
  Vec3 pos = truck.transform().position();
  float range = Length(Flat(chosen.position - pos));
  Vec3 eye = pos + Vec3(0.0f, 1.5f, 0.0f);
  RaycastHit hit;
  bool blocked = Physics::Raycast(eye, chosen.position - eye, Length(chosen.position - eye) - 1.5f,
                                  Physics::kDefaultRaycastLayers, hit) &&
                 !hit.rigidbody() && !hit.gameObject().CompareTag("Enemy");
  if (range < kRingTooNear && now >= reverseUntil_) {
    float side = HeadingError(truck.transform().forward(), chosen.position - pos);
    reverseUntil_ = now + 1.0;
    reverseThrottle_ = std::abs(side) < 90.0f ? -1.0f : 1.0f;
    reverseSteer_ = 0.0f;
  }
  if (now < reverseUntil_) {
    intent_ += " backing off";
    Drive(truck, reverseThrottle_, reverseSteer_);
    return;
  }
  if (!blocked && range < standOff * 1.5f) {
    intent_ += " facing it";
    Face(truck, chosen.position);
    return;
  }
  DriveTowards(truck, chosen.position, 0.0f, blocked ? kCloseStandOff : standOff);
}

// A car pressed against the bus hides below its nose or tail, where the
// camera cannot see it. In front, the bus backs away swinging its nose aside,
// which turns the car to its flank where the camera sees it; behind, it
// drives on, the car in reach of the grenades.
void Autopilot::EscapeCrowding(GameObject& bus, const Target& chosen) {
  double now = engine_.clock().time;
  Vec3 pos = bus.transform().position();
  float side = HeadingError(bus.transform().forward(), chosen.position - pos);
  bool ahead = std::abs(side) < 90.0f;
  reverseUntil_ = now + 1.4;
  reverseThrottle_ = ahead ? -1.0f : 1.0f;
  // Backwards, wheels turned towards the car swing the nose away from it.
  reverseSteer_ = ahead ? (side > 0.0f ? 1.0f : -1.0f) : 0.0f;
  huntedTappedAt_ = now - kOutOfSight * 0.5;
  ++log_.recoveries;
  // Still glued after a few tries: go up.
  if (++crowdedEscapes_ >= kCrowdedEscapesBeforeRising && Wings(bus)) {
    riseOver_ = chosen.object;
    riseUntil_ = now + kRiseSeconds;
    crowdedEscapes_ = 0;
  }
}

// A flyer (or a hidden ground enemy) is seen from a spot in the open with a
// clear line to it; the bus stops there facing it.
void Autopilot::Watch(GameObject& bus, const Target& chosen, float standOff, float height) {
  double now = engine_.clock().time;
  Vec3 pos = bus.transform().position();
  bool airborne = height > kAirborneHeight;
  float range = Length(Flat(chosen.position - pos));
  if (!vantageFor_.SameAs(chosen.object) || (now >= vantageAt_ && !SeesFrom(vantage_, chosen))) {
    vantageFor_ = chosen.object;
    vantage_ = Vantage(chosen, pos, standOff);
  }
  // Still no tap landing long after it was chosen: what the camera sees beats
  // the guess of where it could be seen from.
  if (now - huntedTappedAt_ > 2.0 * kOutOfSight && now >= closeInUntil_ && !(height > kFlightHeight && Wings(bus))) {
    closeInUntil_ = now + 6.0;
    huntedTappedAt_ = now;
    // A low flyer that hangs over the bus, out of the camera's sight from the
    // street, is met in the air for a while.
    if (airborne && Wings(bus)) {
      riseOver_ = chosen.object;
      riseUntil_ = now + kRiseSeconds;
    }
  }
  if (now < closeInUntil_ || !SeesFrom(vantage_, chosen)) {
    // Nowhere in the open to see it from: right up to it, the camera looks
    // down over the bus.
    intent_ += " closing in";
    DriveTowards(bus, chosen.position, 0.0f, kCloseStandOff);
    return;
  }
  if (now >= vantageAt_) vantageAt_ = now + 1.0;
  char where[64];
  std::snprintf(where, sizeof where, " via (%.0f, %.0f)", vantage_.x, vantage_.z);
  intent_ += where;
  bool inRange = range > standOff * 0.9f && range < standOff * 1.4f;
  float error = std::abs(HeadingError(bus.transform().forward(), chosen.position - pos));
  // Facing holds once begun, while the flyer stays in sight from here.
  if (!facing_.SameAs(chosen.object) && inRange &&
      (Length(Flat(vantage_ - pos)) < kVantageReached || (error < 30.0f && SeesFrom(pos, chosen))))
    facing_ = chosen.object;
  if (facing_.SameAs(chosen.object) && (!inRange || (now >= vantageAt_ - 0.02 && !SeesFrom(pos, chosen))))
    facing_ = nullptr;
  if (facing_.SameAs(chosen.object)) {
    intent_ += " facing it";
    Face(bus, chosen.position);
  } else {
    DriveTowards(bus, vantage_, 0.0f, 0.0f, &chosen.position);
  }
}

void Autopilot::Unstick(float throttle, float speed, float error) {
  // Pushing one way but not moving: go the other way for a while, the wheels
  // turned so that the nose swings towards where it has to go (forward with
  // them towards it, backwards with them away from it).
  double now = engine_.clock().time;
  if (std::abs(throttle) > 0.3f && std::abs(speed) < 0.8f) {
    if (stuckSince_ < 0) stuckSince_ = now;
    if (now - stuckSince_ > 1.0) {
      reverseUntil_ = now + 1.6;
      bool back = throttle > 0.0f;
      reverseThrottle_ = back ? -1.0f : 1.0f;
      float toward = error >= 0.0f ? 1.0f : -1.0f;
      reverseSteer_ = back ? -toward : toward;
      stuckSince_ = -1;
      ++log_.recoveries;
    }
  } else {
    stuckSince_ = -1;
  }
}

}  // namespace rb
