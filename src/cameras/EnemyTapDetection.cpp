#include "cameras/EnemyTapDetection.h"

#include <algorithm>
#include <vector>

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "weapons/BodyCentre.h"
#include "weapons/DamageBase.h"
#include "weapons/HandleGun.h"

namespace rb {

void EnemyTapDetection::Update() {
  Input& input = Engine::Current().input();
  if (!NearestEnemyInput.empty() && input.GetButtonDown(NearestEnemyInput)) ShootNearestInView();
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
  GameObject& enemy = hit.gameObject();
  if (!enemy.CompareTag("Enemy")) return;
  // An "Enemy" without health is a set-up fault of the scene: the tap is ignored.
  EnemyVehicleHealth* health = DamageBase::HealthOf(*hit.collider);
  if (!health) return;
  Strike(enemy, *health);
}

// Whether the first solid thing along the ray, the vehicle's own parts left
// out (the camera looks past them), is a part of that enemy.
bool EnemyTapDetection::FirstSeen(const Vec3& eye, const Vec3& direction, float length,
                                  const EnemyVehicleHealth* health) const {
  std::vector<RaycastHit> hits = Physics::RaycastAll(eye, direction, length, Physics::kDefaultRaycastLayers);
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  for (const RaycastHit& hit : hits) {
    if (DamageBase::SameRoot(hit.gameObject(), gameObject())) continue;
    return DamageBase::HealthOf(*hit.collider) == health || DamageBase::SameRoot(hit.gameObject(), health->gameObject());
  }
  return false;
}

void EnemyTapDetection::ShootNearestInView() {
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec2 screen = Engine::Current().input().screenSize();
  Vec3 from = transform().position();
  // Nearest first, so the line-of-sight rays stop at the first enemy seen.
  std::vector<std::pair<float, EnemyVehicleHealth*>> inView;
  for (EnemyVehicleHealth* health : scene().FindObjectsOfType<EnemyVehicleHealth>()) {
    if (health->Dead || !health->gameObject().CompareTag("Enemy")) continue;
    Vec3 p = camera->WorldToScreenPoint(BodyCentre(health->gameObject()));
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y) continue;
    inView.push_back({Distance(from, health->transform().position()), health});
  }
  std::sort(inView.begin(), inView.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Vec3 eye = camera->transform().position();
  for (auto& [_, health] : inView) {
    Vec3 to = BodyCentre(health->gameObject()) - eye;
    float length = Length(to);
    if (length < kEpsilon) continue;
    if (!FirstSeen(eye, to / length, length + 1.0f, health)) continue;
    Strike(health->gameObject(), *health);
    return;
  }
}

void EnemyTapDetection::Strike(GameObject& enemy, EnemyVehicleHealth& target) {
  EnemyVehicleHealth* health = &target;
  EnemySelectedTransform = enemy;

  if (GameObject* gunner = Gunner.get()) {
    Vec3 at = enemy.transform().position();
    TargetPosition = Vec3(at.x, gunner->transform().position().y, at.z);
    if (LengthSquared(TargetPosition - gunner->transform().position()) > kEpsilon)
      gunner->transform().LookAt(TargetPosition);
  }
  if (auto* gun = GetComponent<HandleGun>()) gun->FireHandleGun();

  Ref<EnemyVehicleHealth> struck(health);
  health->ShowAimingReticle();
  health->ReduceEnemyHealth(kTapDamage);
  if (GameObject* previous = PreviousIndicator.get())
    if (auto* before = previous->GetComponent<EnemyVehicleHealth>()) before->HideAimingReticle();
  PreviousIndicator = health->gameObject();
  if (struck) struck->ShowAimingReticle();
}

}  // namespace rb
