/*
 * Hands out pooled copies and takes them back. Instantiate pops idle positions of the template's
 * group before it builds anything; ObjectPool::Destroying calls NoteIdle, which pushes the
 * position again. The index stored in each record ties the two together, so single entries are not
 * removed from a group.
 */
#include "weapons/ObjectPoolManager.h"

#include "platform/core/Engine.h"
#include "weapons/ObjectPool.h"

namespace rb {

GameObject& ObjectPoolManager::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                           float lifeTime) {
  auto found = byPrefab_.find(&prefab);
  if (found != byPrefab_.end()) {
    Group& group = found->second;
    while (!group.idle.empty()) {
      size_t index = group.idle.top();
      group.idle.pop();
      ObjectPool* record = group.copies[index].record.get();
      // A stale position is simply dropped; a busy copy is pushed again when it next returns.
      if (!record || record->Active) continue;  // gone, or already taken again
      record->OnSpawn(position, rotation, prefab, lifeTime);
      return record->gameObject();
    }
  }
  GameObject& copy = rb::Instantiate(prefab, position, rotation);
  if (ObjectPool* record = copy.GetComponent<ObjectPool>()) {
    Group& group = byPrefab_[&prefab];
    record->poolIndex_ = group.copies.size();
    group.copies.push_back({Ref<GameObject>(copy), Ref<ObjectPool>(record)});
    usedObject.emplace_back(copy);
    record->OnSpawn(position, rotation, prefab, lifeTime);
  }
  return copy;
}

void ObjectPoolManager::NoteIdle(ObjectPool& record) {
  auto found = byPrefab_.find(record.Prefab);
  if (found == byPrefab_.end()) return;
  Group& group = found->second;
  size_t index = record.poolIndex_;
  // After ClearPool an older copy can still come back, and its index may be out of range or belong
  // to another record, so identity is checked too.
  if (index < group.copies.size() && group.copies[index].record.SameAs(&record)) group.idle.push(index);
}

void ObjectPoolManager::ClearPool() {
  usedObject = {};
  byPrefab_.clear();
}

int ObjectPoolManager::CountOf(const Prefab& prefab) const {
  auto found = byPrefab_.find(&prefab);
  if (found == byPrefab_.end()) return 0;
  int n = 0;
  for (const Entry& entry : found->second.copies) n += entry.object ? 1 : 0;
  return n;
}

}  // namespace rb
