// The autopilot in the air: the transforming bus takes off for high flyers,
// follows the streets at the flyer's height, closes in facing it, and comes
// down on a street to land when nothing is left up there.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bot/Autopilot.h"
#include "bot/AutopilotTuning.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/FlyingBusFunctions.h"

namespace rb {

using namespace autopilot;

namespace {

// Flight heights: above the traffic, and no higher than the flyers the city
// has (its tallest buildings stand higher still; the streets lead between them).
constexpr float kLowestFlight = 8.0f;
constexpr float kHighestFlight = 40.0f;
// Closer than this (on the ground plane) the bus comes down to the flyer's height.
constexpr float kCloseIn = 60.0f;
constexpr float kFlyingRange = 28.0f;  // where it stops to shoot
constexpr float kLandingHeight = 2.5f;
constexpr float kCloseBelow = 4.0f;  // how far under a near flyer the bus keeps

// Height of the bus above whatever is under it.
float HeightAboveGround(const Vec3& pos, GameObject& bus) {
  for (const RaycastHit& hit : Physics::RaycastAll(pos + Vec3(0.0f, 0.5f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 200.0f)) {
    if (&hit.transform().root().gameObject() == &bus) continue;
    return pos.y - hit.point.y;
  }
  return pos.y;
}

}  // namespace

FlyingBusFunctions* Autopilot::Wings(GameObject& bus) const {
  auto* wings = bus.GetComponent<FlyingBusFunctions>();
  return wings && wings->AirModeButton && wings->GroundModeButton ? wings : nullptr;
}

bool Autopilot::InFlight(GameObject& bus) const {
  FlyingBusFunctions* wings = Wings(bus);
  return wings && wings->state() != FlyingBusFunctions::State::Ground;
}

void Autopilot::Fly(GameObject& bus, const Vec3& target) {
  FlyingBusFunctions* wings = Wings(bus);
  Input& input = engine_.input();
  using State = FlyingBusFunctions::State;
  switch (wings->state()) {
    case State::Ground: {
      // Stop, then press FLY.
      Vec3 fwd = Normalized(Flat(bus.transform().forward()));
      float speed = 0.0f;
      if (auto* body = bus.GetComponent<Rigidbody>()) speed = Dot(body->velocity(), fwd);
      input.SetAxis(kSource, "Vertical", Clamp(-speed * 0.4f, -1.0f, 1.0f));
      input.SetAxis(kSource, "Horizontal", 0.0f);
      intent_ += " taking off";
      if (std::abs(speed) < 1.5f) Click("BusControls/AirMode");
      return;
    }
    case State::TakeOff:
    case State::Landing:
      input.SetAxis(kSource, "Vertical", 0.0f);
      input.SetAxis(kSource, "Horizontal", 0.0f);
      input.SetAxis(kSource, "Lift", wings->state() == State::TakeOff ? 1.0f : 0.0f);
      intent_ += " changing mode";
      return;
    case State::Air: break;
  }
  // Along the streets at the flyer's height, below the roofs: the city's
  // tallest buildings stand higher than anything flies.
  Vec3 pos = bus.transform().position();
  Vec3 fwd = Normalized(Flat(bus.transform().forward()));
  float distance = Length(Flat(target - pos));
  double now = engine_.clock().time;
  if (route_.empty() || Length(Flat(routeGoal_ - target)) > 6.0f || now >= replanAt_) {
    route_ = planner_.Plan(planner_.NearestGround(pos), target);
    routeGoal_ = target;
    replanAt_ = now + 1.0;
    ++log_.replans;
  }
  // Near, straight at the flyer, unless a building stands between: then on
  // along the streets round it.
  RaycastHit hit;
  Vec3 eye = pos + Vec3(0.0f, 1.5f, 0.0f);
  bool clear = !Physics::Raycast(eye, target - eye, Length(target - eye), Physics::kDefaultRaycastLayers, hit) ||
               hit.rigidbody();
  Vec3 look = distance < kCloseIn && clear ? target : PointAlongRoute(route_, pos, 14.0f);
  float error = HeadingError(fwd, look - pos);
  // Level with it from afar; close in, a little below it, or the bus's own
  // roof stands between the camera and a flyer just off its nose.
  float below = distance < kFlyingRange * 0.6f ? kCloseBelow : -1.0f;
  float altitude = Clamp(target.y - below, kLowestFlight, kHighestFlight);
  float forward = 0.0f;
  if (distance > kFlyingRange)
    forward = Clamp((distance - kFlyingRange) / 25.0f, 0.15f, 1.0f);
  else if (distance < kFlyingRange * 0.5f)
    forward = -0.4f;
  // A building between: on along the streets until the flyer is in the open.
  if (!clear) forward = std::max(forward, 0.3f);
  if (std::abs(error) > 35.0f) forward = std::min(forward, 0.1f);
  // Never forward into a wall: stop and let the turn find the street.
  if (forward > 0.0f &&
      Physics::Raycast(pos + Vec3(0.0f, 1.5f, 0.0f), fwd, 8.0f + forward * 12.0f, Physics::kDefaultRaycastLayers,
                       hit) &&
      !hit.rigidbody())
    forward = 0.0f;
  float lift = Clamp((altitude - pos.y) * 0.25f, -1.0f, 1.0f);
  input.SetAxis(kSource, "Lift", lift);
  input.SetAxis(kSource, "Vertical", forward);
  input.SetAxis(kSource, "Horizontal", Clamp(error / 30.0f, -1.0f, 1.0f));
  char state[96];
  std::snprintf(state, sizeof state, " flying {alt %.0f want %.0f d %.0f err %.0f}", pos.y, altitude, distance, error);
  intent_ += state;
}

void Autopilot::Land(GameObject& bus) {
  FlyingBusFunctions* wings = Wings(bus);
  Input& input = engine_.input();
  using State = FlyingBusFunctions::State;
  if (wings->state() != State::Air) {
    input.SetAxis(kSource, "Vertical", 0.0f);
    input.SetAxis(kSource, "Horizontal", 0.0f);
    input.SetAxis(kSource, "Lift", 0.0f);
    intent_ = "changing mode";
    return;
  }
  // Over a street first, then straight down, then DRIVE.
  Vec3 pos = bus.transform().position();
  Vec3 street = planner_.NearestGround(pos);
  Vec3 fwd = Normalized(Flat(bus.transform().forward()));
  float off = Length(Flat(street - pos));
  float height = HeightAboveGround(pos, bus);
  float lift = 0.0f, forward = 0.0f, turn = 0.0f;
  if (off > 3.0f) {
    float error = HeadingError(fwd, street - pos);
    turn = Clamp(error / 30.0f, -1.0f, 1.0f);
    forward = std::abs(error) < 40.0f ? Clamp(off / 20.0f, 0.1f, 0.8f) : 0.0f;
    lift = 0.0f;
  } else {
    lift = height > kLandingHeight ? -Clamp(height * 0.2f, 0.3f, 1.0f) : 0.0f;
    // Sitting on something (a drone beneath, a ledge): fly on a little and
    // come down further along.
    float sinking = 0.0f;
    if (auto* body = bus.GetComponent<Rigidbody>()) sinking = -body->velocity().y;
    double now = engine_.clock().time;
    if (lift < 0.0f && sinking < 0.5f) {
      if (hangingSince_ < 0) hangingSince_ = now;
      if (now - hangingSince_ > 1.0) forward = 0.8f;
    } else {
      hangingSince_ = -1;
    }
  }
  input.SetAxis(kSource, "Lift", lift);
  input.SetAxis(kSource, "Vertical", forward);
  input.SetAxis(kSource, "Horizontal", turn);
  char state[128];
  std::snprintf(state, sizeof state, "landing {at %.0f,%.0f,%.0f street %.0f,%.0f h %.1f lift %.2f fwd %.2f turn %.2f}",
                pos.x, pos.y, pos.z, street.x, street.z, height, lift, forward, turn);
  intent_ = state;
  if (off <= 3.0f && height <= kLandingHeight) Click("BusControls/GroundMode");
}

}  // namespace rb
