#include "weapons/WeaponSystem.h"

#include "platform/core/Engine.h"
#include "weapons/ObjectPool.h"
#include "weapons/ObjectPoolManager.h"

namespace rb {

Ref<ObjectPoolManager> WeaponSystem::Pool;
Ref<TargetFinder> WeaponSystem::Finder;

GameObject& WeaponSystem::Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, float poolLife,
                                float directLife) {
  if (ObjectPoolManager* pool = Pool.get()) {
    GameObject& copy = pool->Instantiate(prefab, position, rotation, poolLife);
    // A template without a pool record is never reused: it ends like a direct copy.
    if (!copy.GetComponent<ObjectPool>() && directLife > 0.0f) Destroy(copy, directLife);
    return copy;
  }
  GameObject& copy = rb::Instantiate(prefab, position, rotation);
  if (directLife > 0.0f) Destroy(copy, directLife);
  return copy;
}

void WeaponSystem::ReleaseAfter(GameObject& copy, float delay) {
  if (delay <= 0.0f) {
    Release(copy);
    return;
  }
  if (copy.destroyed()) return;
  // A copy the pool is still building has no template yet; its timed return
  // ends it either way (a copy without a template is destroyed then).
  ObjectPool* record = copy.GetComponent<ObjectPool>();
  if (record && Pool)
    record->setDestrying(delay);
  else
    Destroy(copy, delay);
}

void WeaponSystem::Release(GameObject& copy) {
  if (copy.destroyed()) return;
  ObjectPool* record = copy.GetComponent<ObjectPool>();
  if (record && record->Prefab && Pool) {
    record->Destroying();
    return;
  }
  Destroy(copy);
}

}  // namespace rb
