/*
 * Chooses whom an enemy pursues and turns to, by game mode, and fires one shot from each launch
 * point that is set.
 */
#include "enemies/EnemyChase.h"

#include "enemies/EnemyContext.h"
#include "platform/core/Engine.h"

namespace rb::enemy {

GameObject* ChaseTarget(const Ref<GameObject>& target) {
  if (!ProgressionMode()) return ActivePlayer();
  return target && target->activeInHierarchy() ? target.get() : nullptr;
}

GameObject* FacingTarget(const Ref<GameObject>& target) { return ProgressionMode() ? target.get() : ActivePlayer(); }

bool FaceAndFireVolley(Transform& self, const Ref<GameObject>& target, bool canFire, const Prefab* missile,
                       const Ref<GameObject>& pointA, const Ref<GameObject>& pointB) {
  // Turning comes before the canFire test, so the enemy keeps tracking its target between volleys.
  if (GameObject* face = FacingTarget(target)) self.LookAt(face->transform().position());
  if (!canFire) return false;
  if (missile) {
    for (const Ref<GameObject>& point : {pointA, pointB})
      if (point) SpawnShot(*missile, point->transform().position(), point->transform().rotation());
  }
  // True even when no missile or point was set: the result follows canFire alone.
  return true;
}

}  // namespace rb::enemy
