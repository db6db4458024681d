// The autopilot in the propeller plane: it opens the throttle and takes off
// along the runway, flies over the roofs to the enemy it hunts, locks its
// missiles on what is in front and fires, and for a checkpoint comes round
// onto the checkpoint's long axis and lands inside it. Everything goes
// through the plane's own controls: the stick axes, the "Lift" axis that
// moves the throttle lever, the LOCK button and "FireMissile".

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bot/Autopilot.h"
#include "bot/AutopilotTuning.h"
#include "missions/CheckpointTrigger.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/PlaneController.h"

namespace rb {

using namespace autopilot;

namespace {

// Heights above the street: over the tallest blocks when crossing the city,
// lower near a flyer.
constexpr float kCruiseHeight = 60.0f;
constexpr float kLowestHeight = 18.0f;
constexpr float kAttackAbove = 8.0f;    // over a flyer's height
constexpr float kCloseIn = 260.0f;      // nearer than this it comes down to the target
constexpr float kLockRange = 380.0f;    // missiles are locked and fired from this near
constexpr float kTakeOffSpeed = 14.0f;  // it pulls up from here
constexpr float kStalledSpeed = 4.0f;   // slower in the air, it has flown into something
// Stalled this long, it is wedged against a wall (with the throttle open the
// plane does not fall, and it is too slow to steer): it closes the throttle
// and sinks off the wall until it falls fast enough to steer (or for at most
// a few seconds), then turns its back on the wall: it draws off from its
// target, which lies beyond.
constexpr double kWedgedSeconds = 2.0;
constexpr double kMostSinkSeconds = 4.0;
constexpr float kSteeringSpeed = 8.0f;
// A missile goes only at a locked target this far ahead of the nose
// (degrees) and no nearer than this; nearer and off to a side, the plane
// draws off for a while before it comes round again.
constexpr float kFireCone = 20.0f;
constexpr float kTooClose = 70.0f;
constexpr double kExtendSeconds = 3.0;
constexpr float kTurnHeight = 12.0f;  // no turns on the runway below this
// Landing: a final approach this long, on a glide of this many degrees, at
// this throttle; the touchdown a quarter into the checkpoint.
constexpr float kFinalLength = 240.0f;
constexpr float kGlideSlope = 5.0f;
constexpr float kApproachThrottle = 0.4f;
constexpr float kApproachSpeed = 12.0f;  // slower on the final, it opens the throttle
constexpr float kSlowApproachThrottle = 0.8f;
constexpr float kFlareThrottle = 0.08f;   // above the plane's falling threshold
constexpr float kApproachMargin = 40.0f;  // the approach starts this far inside the play area
constexpr float kGlideLookAhead = 50.0f;
// Down on the ground this far before the touchdown for this long, the plane
// goes round again.
constexpr float kShortOfTouchdown = 30.0f;
constexpr double kLandedShortSeconds = 3.0;
// The play area's edge turns the plane back this far inside it, judged where
// it will be this many seconds on; its ceiling keeps it this far under.
constexpr float kEdgeMargin = 60.0f;
constexpr float kEdgeLookAhead = 3.0f;
constexpr float kCeilingMargin = 30.0f;

float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// Height of p above whatever solid lies under it (the street, a roof).
float Clearance(const Vec3& p, const GameObject& plane) {
  for (const RaycastHit& hit : Physics::RaycastAll(p, Vec3(0.0f, -1.0f, 0.0f), 300.0f)) {
    if (&hit.transform().root().gameObject() == &plane || hit.collider->isTrigger()) continue;
    return p.y - hit.point.y;
  }
  return p.y;
}

// Whether something fixed stands in the way `reach` units along `dir`.
bool Blocked(const Vec3& from, const Vec3& dir, float reach) {
  RaycastHit hit;
  return Physics::Raycast(from, dir, reach, Physics::kDefaultRaycastLayers, hit) && !hit.rigidbody();
}

}  // namespace

void Autopilot::FlyPlane(GameObject& plane, const Vec3& aim, float altitude, float throttle, float maxClimb) {
  Input& input = engine_.input();
  auto* controller = plane.GetComponent<PlaneController>();
  auto* body = plane.GetComponent<Rigidbody>();
  const Transform& t = plane.transform();
  Vec3 pos = t.position();
  float speed = body ? Length(body->velocity()) : 0.0f;
  float height = Clearance(pos, plane);
  double now = engine_.clock().time;
  bool stalled = !controller->isGrounded() && speed < kStalledSpeed;
  if (!stalled)
    stalledSince_ = -1;
  else if (stalledSince_ < 0)
    stalledSince_ = now;
  if (stalledSince_ >= 0 && now - stalledSince_ > kWedgedSeconds) {
    sinkUntil_ = now + kMostSinkSeconds;
    stalledSince_ = -1;
    ++log_.recoveries;
  }
  if (now < sinkUntil_ && (speed >= kSteeringSpeed || controller->isGrounded())) {
    sinkUntil_ = -1;
    extendUntil_ = now + kExtendSeconds;
  }
  if (now < sinkUntil_) {
    throttle = 0.0f;
    intent_ += " sinking off a wall";
  }

  // The throttle lever follows the wanted setting through the Lift axis.
  float lever = controller->forwardInput();
  input.SetAxis(kSource, "Lift", Clamp((throttle - lever) * 6.0f, -1.0f, 1.0f));

  // Never out of the play area: where the plane would be in a few seconds
  // lies near its edge, it turns back towards the middle (and stays under
  // the area's ceiling).
  Vec3 steerAt = aim;
  if (planner_.hasPlayArea()) {
    const GroundRect& area = planner_.playArea();
    Vec3 soon = pos + (body ? body->velocity() : Vec3(0.0f)) * kEdgeLookAhead;
    if (!area.Contains(soon, -kEdgeMargin) || !area.Contains(aim, -kEdgeMargin))
      steerAt = Vec3((area.minX + area.maxX) * 0.5f, pos.y, (area.minZ + area.maxZ) * 0.5f);
    altitude = std::min(altitude, planner_.ceiling() - kCeilingMargin);
  }
  // Heading: full deflection one way or the other, or none (a small
  // deflection does nothing); no turns until off the runway.
  float error = HeadingError(t.forward(), steerAt - pos);
  float turn = std::abs(error) > 1.5f ? (error > 0.0f ? 1.0f : -1.0f) : 0.0f;
  if (controller->isGrounded() && height < kTurnHeight) turn = 0.0f;

  // Pitch (positive is nose down) towards the climb the altitude asks for,
  // pulled up hard when a wall or the ground is close ahead.
  float distance = std::max(Length(Flat(steerAt - pos)), 40.0f);
  float climb = std::atan2(altitude - pos.y, distance) * kRad2Deg;
  climb = Clamp(climb, -maxClimb, maxClimb);
  Vec3 ahead = body && speed > 1.0f ? body->velocity() / speed : t.forward();
  if (Blocked(pos, ahead, 20.0f + speed * 3.0f) || (height < kLowestHeight * 0.5f && altitude > pos.y + 2.0f))
    climb = std::max(climb, 30.0f);
  // Stalled against a wall in the air: nose up and over it.
  if (!controller->isGrounded() && speed < kStalledSpeed) climb = 35.0f;
  if (controller->isGrounded() && speed < kTakeOffSpeed && altitude > pos.y) climb = 0.0f;
  float pitch = Signed(t.eulerAngles().x);
  float wanted = -climb;
  float stick = pitch < wanted - 1.0f ? 1.0f : pitch > wanted + 1.0f ? -1.0f : 0.0f;

  input.SetAxis(kSource, "Horizontal", turn);
  input.SetAxis(kSource, "Vertical", stick);
  char state[160];
  std::snprintf(state, sizeof state,
                " {at %.0f,%.0f alt %.0f want %.0f clear %.0f v %.0f pitch %.0f err %.0f thr %.2f}", pos.x, pos.z,
                pos.y, altitude, height, speed, pitch, error, lever);
  intent_ += state;
}

void Autopilot::Pilot(GameObject& plane, const std::vector<Target>& targets, const CheckpointTrigger* checkpoint) {
  Input& input = engine_.input();
  input.SetButton(kSource, "FireMachineGuns", false);
  input.SetButton(kSource, "FireHandleGun", false);
  // A missile press lasts one frame, as a thumb's would.
  input.SetButton(kSource, "FireMissile", false);
  if (checkpoint) return LandOn(plane, *checkpoint);
  const Target* chosen = ChooseTarget(targets, plane.transform().position());
  hunted_ = chosen ? chosen->object : nullptr;
  if (!chosen) {
    intent_ = "circling";
    Vec3 pos = plane.transform().position();
    FlyPlane(plane, pos + plane.transform().right() * 50.0f + plane.transform().forward() * 20.0f, kCruiseHeight, 0.6f,
             20.0f);
    return;
  }
  Attack(plane, *chosen);
}

void Autopilot::Attack(GameObject& plane, const Target& target) {
  const Transform& t = plane.transform();
  Vec3 pos = t.position();
  float range = Length(Flat(target.position - pos));
  float off = std::abs(HeadingError(t.forward(), target.position - pos));
  bool flyer = target.position.y - planner_.NearestGround(target.position).y > kAirborneHeight;
  float altitude = range > kCloseIn ? kCruiseHeight
                   : flyer          ? std::max(target.position.y + kAttackAbove, kLowestHeight)
                                    : kCruiseHeight * 0.6f;
  double now = engine_.clock().time;
  // Too close to turn onto it: fly on and come round from further out (the
  // plane is quicker than anything that chases it).
  if (range < kTooClose && off > kFireCone) extendUntil_ = now + kExtendSeconds;
  char what[96];
  std::snprintf(what, sizeof what, "flying at %s %.0f away", target.object->name().c_str(), range);
  intent_ = what;
  if (now < extendUntil_) {
    intent_ += " drawing off";
    FlyPlane(plane, pos + Flat(pos - target.position) + t.forward() * 40.0f, altitude, 1.0f, 20.0f);
    return;
  }
  FlyPlane(plane, target.position, altitude, 1.0f, 25.0f);

  // Lock on whatever enemy is in front, then fire while the lock holds and
  // the target is ahead: a missile sent sideways or back would strike the
  // plane itself.
  auto* controller = plane.GetComponent<PlaneController>();
  if (Distance(target.position, pos) > kLockRange || now < nextLockAt_) return;
  GameObject* locked = controller->lookAtTarget ? controller->enemyTarget() : nullptr;
  // Locked on another enemy while this one is ahead: the lock is let go, and
  // the next press takes the one in front.
  bool lockedElsewhere = locked && locked != target.object && off < kFireCone;
  if (!locked || lockedElsewhere) {
    if (Press("PlaneControls/LockTarget")) ++log_.weaponPresses;
    nextLockAt_ = now + 0.3;
    return;
  }
  Vec3 to = locked->transform().position() - pos;
  intent_ += std::string(" [locked ") + locked->name() + "]";
  if (Length(to) < kTooClose || Dot(Normalized(to), t.forward()) < std::cos(kFireCone * kDeg2Rad)) return;
  intent_ += " FIRE";
  engine_.input().SetButton(kSource, "FireMissile", true);
  nextLockAt_ = now + 0.25;
}

void Autopilot::LandOn(GameObject& plane, const CheckpointTrigger& checkpoint) {
  if (!approachFor_.SameAs(&checkpoint.gameObject())) {
    approachFor_ = checkpoint.gameObject();
    approachSet_ = false;
  }
  auto* box = checkpoint.GetComponent<BoxCollider>();
  Vec3 centre = checkpoint.transform().position();
  Vec3 size = box ? box->size() : Vec3(12.0f);
  Vec3 pos = plane.transform().position();
  // Along the checkpoint's long side, from the side the plane is on.
  Vec3 axis = size.x >= size.z ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
  float half = std::max(size.x, size.z) * 0.5f;
  auto touchdownFor = [&](const Vec3& dir) { return Flat(centre) - dir * (half * 0.5f); };
  auto fixFor = [&](const Vec3& dir) { return touchdownFor(dir) - dir * kFinalLength; };
  if (!approachSet_) {
    // From the side the plane is on, unless the final approach would start
    // outside the play area; then from the other.
    approachDir_ = Dot(Flat(centre - pos), axis) >= 0.0f ? axis : -axis;
    if (planner_.hasPlayArea() && !planner_.playArea().Contains(fixFor(approachDir_), -kApproachMargin))
      approachDir_ = -approachDir_;
    approachSet_ = true;
    onFinal_ = false;
  }
  Vec3 touchdown = touchdownFor(approachDir_);
  Vec3 fix = fixFor(approachDir_);
  float ground = planner_.NearestGround(touchdown).y;
  float along = Dot(Flat(pos) - touchdown, approachDir_);  // negative before the touchdown
  auto glideHeight = [&](float before) {
    return ground + 1.0f + std::max(0.0f, before) * std::tan(kGlideSlope * kDeg2Rad);
  };
  if (!onFinal_) {
    intent_ = "to the landing approach";
    FlyPlane(plane, fix, glideHeight(kFinalLength), 0.8f, 20.0f);
    if (Length(Flat(fix - pos)) < 45.0f) onFinal_ = true;
    return;
  }
  // On the centre line, down the glide to the touchdown; a short look ahead
  // keeps the plane on the glide, not above it.
  Vec3 aim = touchdown + approachDir_ * (along + kGlideLookAhead);
  float altitude = glideHeight(-(along + kGlideLookAhead));
  float height = Clearance(pos, plane);
  // Slow on the final (after turning onto it hard): power until it is up to
  // speed again, or it would hang and drop short.
  auto* body = plane.GetComponent<Rigidbody>();
  float speed = body ? Length(body->velocity()) : 0.0f;
  float throttle = height < 4.0f ? kFlareThrottle : speed < kApproachSpeed ? kSlowApproachThrottle : kApproachThrottle;
  intent_ = "landing";
  FlyPlane(plane, aim, altitude, throttle, 12.0f);
  // Past the checkpoint's far end without landing: round again.
  if (along > half * 1.5f + 10.0f) approachSet_ = false;
  // Down short of it, rolling at the flare's throttle (and unable to steer
  // on the ground): a while later it takes off and comes round again.
  double now = engine_.clock().time;
  bool short_ = plane.GetComponent<PlaneController>()->isGrounded() && along < -kShortOfTouchdown;
  if (!short_)
    landedShortSince_ = -1;
  else if (landedShortSince_ < 0)
    landedShortSince_ = now;
  else if (now - landedShortSince_ > kLandedShortSeconds) {
    landedShortSince_ = -1;
    approachSet_ = false;
    ++log_.recoveries;
  }
}

}  // namespace rb
