#include "cameras/EnemyTapDetection.h"

#include <algorithm>
#include <vector>

#include "enemies/EnemyVehicleHealth.h"
#include "enemies/WalkingRobotHealth.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BodyCentre.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "weapons/DamageBase.h"
#include "weapons/HandleGun.h"

namespace rb {

void EnemyTapDetection::Update() {
  Input& input = Engine::Current().input();
  // Not while a start, pause or end screen holds the game (time stands still
  // then): the key that presses their buttons must not also shoot.
  if (!NearestEnemyInput.empty() && input.GetButtonDown(NearestEnemyInput) && Time::timeScale() > 0.0f)
    ShootNearestInView();
  if (!input.GetMouseButtonDown(0)) return;
  // Every finger that went down this frame taps, so a player can steer with
  // one thumb and tap enemies with the other; a finger that landed on a
  // button or stick is that control's, not a tap into the world. (A finger
  // that went down and up inside one frame reads as ended.)
  const EventSystem* events = EventSystem::Current();
  for (const Touch& touch : input.touches()) {
    bool downNow = touch.phase == TouchPhase::Began ||
                   (touch.phase == TouchPhase::Ended && touch.position == input.mousePosition());
    if (!downNow || (events && events->IsPointerOverUi(touch.fingerId))) continue;
    TapAt(touch.position);
  }
}

void EnemyTapDetection::TapAt(Vec2 screenPoint) {
  Camera* camera = Camera::main();
  if (!camera) return;
  Ray ray = camera->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, Physics::kInfinity, Physics::kDefaultRaycastLayers, hit)) return;
  // The part tapped may be a turret or a wheel: the enemy is the object
  // whose health that part reaches. Anything without one, or not tagged
  // "Enemy" (a traffic car), is no target.
  EnemyHealth* health = DamageBase::HealthOf(*hit.collider);
  if (!health) return;
  GameObject& enemy = health->component().gameObject();
  if (!enemy.CompareTag("Enemy")) return;
  Strike(enemy, *health, hit.point);
}

// Whether the first solid thing along the ray, the vehicle's own parts left
// out (the camera looks past them), is a part of that enemy.
bool EnemyTapDetection::FirstSeen(const Vec3& eye, const Vec3& direction, float length, EnemyHealth* health) const {
  std::vector<RaycastHit> hits = Physics::RaycastAll(eye, direction, length, Physics::kDefaultRaycastLayers);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const RaycastHit& hit : hits) {
    if (DamageBase::SameRoot(hit.gameObject(), gameObject())) continue;
    return DamageBase::HealthOf(*hit.collider) == health ||
           DamageBase::SameRoot(hit.gameObject(), health->component().gameObject());
  }
  return false;
}

void EnemyTapDetection::ShootNearestInView() {
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec2 screen = Engine::Current().input().screenSize();
  Vec3 from = transform().position();
  // Nearest first, so the line-of-sight rays stop at the first enemy seen.
  std::vector<std::pair<float, EnemyHealth*>> inView;
  auto consider = [&](EnemyHealth* health) {
    GameObject& enemy = health->component().gameObject();
    if (health->isDead() || !enemy.CompareTag("Enemy")) return;
    Vec3 p = camera->WorldToScreenPoint(BodyCentre(enemy));
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) return;
    inView.push_back({Distance(from, enemy.transform().position()), health});
  };
  for (EnemyVehicleHealth* car : EnabledComponents<EnemyVehicleHealth>::In(scene())) consider(car);
  for (WalkingRobotHealth* robot : EnabledComponents<WalkingRobotHealth>::In(scene())) consider(robot);
  std::sort(inView.begin(), inView.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Vec3 eye = camera->transform().position();
  for (auto& [_, health] : inView) {
    Vec3 centre = BodyCentre(health->component().gameObject());
    Vec3 to = centre - eye;
    float length = Length(to);
    if (length < kEpsilon) continue;
    if (!FirstSeen(eye, to / length, length + 1.0f, health)) continue;
    Strike(health->component().gameObject(), *health, centre);
    return;
  }
}

void EnemyTapDetection::Strike(GameObject& enemy, EnemyHealth& health, const Vec3& aimAt) {
  EnemySelectedTransform = enemy;

  if (GameObject* gunner = Gunner.get()) {
    Vec3 at = enemy.transform().position();
    TargetPosition = Vec3(at.x, gunner->transform().position().y, at.z);
    if (LengthSquared(TargetPosition - gunner->transform().position()) > kEpsilon)
      gunner->transform().LookAt(TargetPosition);
  }
  // The gunner turns about the vertical only; the gun in his hands tips to
  // the spot aimed at, so a car below the roof is hit, not flown over.
  if (GameObject* gun = Gun.get())
    if (LengthSquared(aimAt - gun->transform().position()) > kEpsilon) gun->transform().LookAt(aimAt);
  if (auto* handleGun = GetComponent<HandleGun>()) handleGun->FireHandleGun();

  Ref<Component> struck(health.component());
  Ref<GameObject> struckObject(health.component().gameObject());
  health.ShowAimingReticle();
  health.ReduceEnemyHealth(kTapDamage);
  if (GameObject* previous = PreviousIndicator.get())
    if (auto* before = previous->GetComponent<EnemyVehicleHealth>()) before->HideAimingReticle();
  PreviousIndicator = struckObject;
  if (struck) health.ShowAimingReticle();
}

}  // namespace rb
