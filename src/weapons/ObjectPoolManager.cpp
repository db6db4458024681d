#include "weapons/ObjectPoolManager.h"

#include "platform/core/Engine.h"
#include "weapons/ObjectPool.h"

namespace rb {

GameObject& ObjectPoolManager::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                           float lifeTime) {
  auto found = byPrefab_.find(&prefab);
  if (found != byPrefab_.end()) {
    for (Entry& entry : found->second) {
      ObjectPool* record = entry.record.get();
      if (!record || record->Active) continue;
      record->OnSpawn(position, rotation, prefab, lifeTime);
      return record->gameObject();
    }
  }
  GameObject& copy = rb::Instantiate(prefab, position, rotation);
  if (ObjectPool* record = copy.GetComponent<ObjectPool>()) {
    record->OnSpawn(position, rotation, prefab, lifeTime);
    usedObject.emplace_back(copy);
    byPrefab_[&prefab].push_back({Ref<GameObject>(copy), Ref<ObjectPool>(record)});
  }
  return copy;
}

void ObjectPoolManager::ClearPool() {
  usedObject = {};
  byPrefab_.clear();
}

int ObjectPoolManager::CountOf(const Prefab& prefab) const {
  auto found = byPrefab_.find(&prefab);
  if (found == byPrefab_.end()) return 0;
  int n = 0;
  for (const Entry& entry : found->second) n += entry.object ? 1 : 0;
  return n;
}

}  // namespace rb
