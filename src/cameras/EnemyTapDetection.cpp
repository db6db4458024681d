#include "cameras/EnemyTapDetection.h"

#include "enemies/EnemyVehicleHealth.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "weapons/DamageBase.h"
#include "weapons/HandleGun.h"

namespace rb {

void EnemyTapDetection::Update() {
  Input& input = Engine::Current().input();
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
