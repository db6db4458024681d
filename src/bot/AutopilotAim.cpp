// The autopilot's eyes and trigger finger: where a target can be seen from,
// turning to face it, tapping it on the screen and holding the guns.

#include <algorithm>
#include <cmath>
#include <string>

#include "bot/Autopilot.h"
#include "bot/AutopilotTuning.h"
#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "vehicles/GunRingAim.h"
#include "vehicles/TruckGunMode.h"
#include "weapons/DamageBase.h"

namespace rb {

using namespace autopilot;

namespace {

// Whether a finger there reaches the world: on the screen, and not on a
// control that takes touches (the sticks, the fire and mode buttons, the pause
// button), which would do something else. The HUD's panels let taps through.
bool Tappable(Scene& scene, Vec2 p, Vec2 screen) {
  if (p.x < kTapMargin || p.y < kTapMargin || p.x > screen.x - kTapMargin || p.y > screen.y - kTapMargin) return false;
  return EventSystem::Raycast(scene, p, screen) == nullptr;
}

// Whether the collider belongs to this enemy's health.
bool HealthIs(Collider& hit, const Component* health) {
  EnemyHealth* h = DamageBase::HealthOf(hit);
  return h && &h->component() == health;
}

}  // namespace

float Autopilot::SightDistance(const Vec3& target) const {
  // The highest a tap can reach on the screen, as an angle above the level
  // from the camera, and the ground distance that puts the target below it.
  Camera* camera = Camera::main();
  if (!camera) return kAirStandOff;
  Vec2 screen = Camera::screenSize();
  Ray top = camera->ScreenPointToRay(Vec2(screen.x * 0.5f, kTapMargin + 50.0f));
  Vec3 dir = Normalized(top.direction);
  float rise = target.y - top.origin.y;
  if (rise <= 0.0f) return kGroundStandOff;
  float climb = std::asin(Clamp(dir.y, -1.0f, 1.0f));
  if (climb < 0.03f) return kMaxStandOff;
  return Clamp(rise / std::tan(climb), kGroundStandOff, kMaxStandOff);
}

bool Autopilot::TapAt(const std::vector<Target>& targets, const Vec3& busPosition) {
  double now = engine_.clock().time;
  if (now < nextTapAt_) return false;
  Camera* camera = Camera::main();
  Scene* scene = engine_.activeScene();
  if (!camera || !scene) return false;
  Vec2 screen = Camera::screenSize();

  std::vector<const Target*> order;
  for (const Target& t : targets)
    if ((t.object == hunted_.get() || Distance(t.position, busPosition) < kTapRange)) order.push_back(&t);
  std::sort(order.begin(), order.end(), [&](const Target* a, const Target* b) {
    bool huntedA = a->object == hunted_.get(), huntedB = b->object == hunted_.get();
    if (huntedA != huntedB) return huntedA;
    if (a->counted != b->counted) return a->counted;
    return Distance(a->position, busPosition) < Distance(b->position, busPosition);
  });
  tapNote_.clear();
  // Why a tap found no enemy, for the trace: off the screen, or the ray from
  // the camera meets something else first.
  auto note = [&](const Target& t, const char* what, const GameObject* hitObject) {
    if (!tracing_) return;
    tapNote_ += " [" + t.object->name() + " " + what + (hitObject ? " " + hitObject->path() : std::string()) + "]";
  };
  for (const Target* t : order) {
    for (float lift : {0.0f, 0.6f, -0.5f}) {
      Vec3 p = camera->WorldToScreenPoint(t->position + Vec3(0.0f, lift, 0.0f));
      if (p.z <= 0.5f || !Tappable(*scene, Vec2(p.x, p.y), screen)) {
        note(*t, "off screen", nullptr);
        continue;
      }
      Vec2 point(p.x, p.y);
      Ray ray = camera->ScreenPointToRay(point);
      RaycastHit hit;
      if (!Physics::Raycast(ray.origin, ray.direction, Physics::kInfinity, Physics::kDefaultRaycastLayers, hit)) {
        note(*t, "missed", nullptr);
        continue;
      }
      if (!hit.gameObject().CompareTag("Enemy") || !HealthIs(*hit.collider, t->health)) {
        note(*t, "hidden by", &hit.gameObject());
        continue;
      }
      engine_.input().PointerDown(kFinger, point);
      fingerDown_ = true;
      fingerAt_ = point;
      nextTapAt_ = now + kTapInterval;
      if (t->object == hunted_.get()) huntedTappedAt_ = now;
      ++log_.taps;
      return true;
    }
  }
  return false;
}

void Autopilot::Fire(GameObject& bus, const std::vector<Target>& targets) {
  if (bus.GetComponent<TruckGunMode>()) return FireTruck(bus, targets);
  Vec3 pos = bus.transform().position();
  Vec3 fwd = bus.transform().forward();
  // The guns and the seeker at whatever is ahead. On the street also a rocket
  // salvo at a ground enemy straight ahead, and grenades lobbed back at one on
  // the tail.
  bool street = !InFlight(bus);
  bool guns = false, missile = false, rocket = false, grenade = false;
  for (const Target& t : targets) {
    float d = Distance(t.position, pos);
    float off = std::abs(HeadingError(fwd, t.position - pos));
    guns = guns || (d < kGunRange && off < 20.0f);
    missile = missile || (d < kTapRange && off < 10.0f);
    if (!street || !t.counted || t.position.y - pos.y > kAirborneHeight) continue;
    float ground = Length(Flat(t.position - pos));
    rocket = rocket || (ground > kRocketMinRange && ground < kRocketRange && off < 4.0f);
    grenade = grenade || (ground < kGrenadeRange && off > 150.0f);
  }
  Input& input = engine_.input();
  input.SetButton(kSource, "FireMachineGuns", guns);
  input.SetButton(kSource, "FireHandleGun", guns);
  input.SetButton(kSource, "FireMissile", missile);

  // Rockets and grenades are presses of their buttons on the screen, no
  // faster than a thumb would.
  double now = engine_.clock().time;
  auto press = [&](const char* path, double& next, double interval) {
    if (now < next || !Press(path)) return;
    ++log_.weaponPresses;
    next = now + interval;
  };
  if (rocket) press("BusControls/FireRocket", nextRocketAt_, kRocketInterval);
  if (grenade) press("BusControls/FireGrenades", nextGrenadeAt_, kGrenadeInterval);
}

// The gun truck: the rack's guns, shotgun, laser and chaser rocket whenever
// the gunner has swung the ring onto an enemy; the bumper guns' volley at a
// car dead ahead, the roof missiles at one ahead. The volley and missile
// buttons lock themselves for half a second after each use.
void Autopilot::FireTruck(GameObject& truck, const std::vector<Target>& targets) {
  auto* ring = truck.GetComponentInChildren<GunRingAim>();
  GameObject* aimed = ring ? ring->target() : nullptr;
  Vec3 pos = truck.transform().position();
  Vec3 fwd = truck.transform().forward();
  bool volley = false, missiles = false;
  float aimedRange = aimed ? Distance(aimed->transform().position(), pos) : 1e9f;
  for (const Target& t : targets) {
    float d = Distance(t.position, pos);
    float off = std::abs(HeadingError(fwd, t.position - pos));
    bool low = t.position.y - pos.y < kAirborneHeight;
    volley = volley || (low && d < kGunRange && off < 5.0f);
    missiles = missiles || (d < kTapRange && off < 25.0f);
  }
  Input& input = engine_.input();
  input.SetButton(kSource, "FireMachineGuns", aimed != nullptr);
  input.SetButton(kSource, "FireHandleGun", false);
  input.SetButton(kSource, "FireMissile", false);
  double now = engine_.clock().time;
  if (now < nextRocketAt_) return;
  nextRocketAt_ = now + kTruckPressInterval;
  auto press = [&](const char* path) {
    if (Press(path)) ++log_.weaponPresses;
  };
  if (volley) press("TruckControls/FireBulletsB");
  if (missiles) press("TruckControls/FireMissiles");
  if (aimed) press("TruckControls/FireChaserRocket");
  if (aimed && aimedRange < kRocketRange) press("TruckControls/FirePrismLaser");
  if (aimed && aimedRange < kGrenadeRange) press("TruckControls/FireShotGun");
}

void Autopilot::Face(GameObject& bus, const Vec3& target) {
  Vec3 pos = bus.transform().position();
  Vec3 fwd = Normalized(Flat(bus.transform().forward()));
  float speed = 0.0f;
  if (auto* body = bus.GetComponent<Rigidbody>()) speed = Dot(body->velocity(), fwd);
  float error = HeadingError(fwd, target - pos);
  // What counts is where the camera looks (it may trail the bus's heading).
  if (Camera* camera = Camera::main()) {
    const Transform& eye = camera->transform();
    error = HeadingError(eye.forward(), target - eye.position());
  }
  double now = engine_.clock().time;
  if (std::abs(error) < 8.0f) {
    Drive(bus, Clamp(-speed * 0.5f, -1.0f, 1.0f), 0.0f);
    return;
  }
  // A turn on the spot in short shunts: forward with the wheels towards the
  // target, back with them away, both swinging the nose round.
  if (now >= shuntUntil_) {
    shuntForward_ = !shuntForward_;
    shuntUntil_ = now + 1.4;
  }
  if (now < reverseUntil_) {
    Drive(bus, reverseThrottle_, reverseSteer_);
    return;
  }
  float turn = error > 0.0f ? 1.0f : -1.0f;
  float throttle = shuntForward_ ? 0.6f : -0.6f;
  Drive(bus, throttle, shuntForward_ ? turn : -turn);
  Unstick(throttle, speed, error);
}

bool Autopilot::SeesFrom(const Vec3& spot, const Target& target) const {
  if (planner_.Unsafe(spot, RoutePlanner::kEdgeMargin) || !planner_.OnGround(spot)) return false;
  Vec3 dir = Flat(spot - target.position);
  float len = Length(dir);
  if (len < 1e-3f) return false;
  dir /= len;
  // The camera rides behind and above the bus, looking at the target.
  Vec3 eye = spot + dir * kCameraBack + Vec3(0.0f, kCameraHeight, 0.0f);
  RaycastHit hit;
  Vec3 roof = spot + Vec3(0.0f, 2.0f, 0.0f);
  if (Physics::Raycast(roof, eye - roof, Length(eye - roof), Physics::kDefaultRaycastLayers, hit) && !hit.rigidbody())
    return false;  // the camera would be inside a building
  Vec3 toTarget = target.position - eye;
  if (Physics::Raycast(eye, toTarget, Length(toTarget) - 1.5f, Physics::kDefaultRaycastLayers, hit) &&
      !(hit.gameObject().CompareTag("Enemy") && HealthIs(*hit.collider, target.health)))
    return false;
  return true;
}

Vec3 Autopilot::Vantage(const Target& target, const Vec3& busPosition, float standOff) const {
  Vec3 best = busPosition;
  float bestCost = 1e30f;
  for (float scale : {1.0f, 0.8f, 1.25f, 0.5f}) {
    for (int k = 0; k < 24; ++k) {
      float angle = static_cast<float>(k) * 15.0f * kDeg2Rad;
      Vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
      Vec3 spot = Flat(target.position) + dir * (standOff * scale);
      spot.y = busPosition.y;
      if (!SeesFrom(spot, target)) continue;
      float cost = Length(Flat(spot - busPosition)) + std::abs(scale - 1.0f) * 20.0f;
      if (cost < bestCost) bestCost = cost, best = spot;
    }
  }
  return best;
}

}  // namespace rb
