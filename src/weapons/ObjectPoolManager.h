#pragma once
// The scene's object pool: copies of templates that carry an ObjectPool are
// kept after use and handed out again instead of building new ones. The pool
// never shrinks; a template whose copies are all busy gets one more.

#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace rb {

class ObjectPool;

class ObjectPoolManager : public Component {
 public:
  // Every pooled copy ever made, in creation order.
  std::vector<Ref<GameObject>> usedObject;

  // A reused or a new copy. lifeTime -1 keeps the copy's own LifeTime. A copy
  // whose template has no ObjectPool is returned as built and never reused.
  GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, float lifeTime = -1.0f);
  // Forgets every copy (they stay in the scene).
  void ClearPool();

  // Copies of this template that exist, busy or not (tests and tools).
  int CountOf(const Prefab& prefab) const;

 private:
  friend class ObjectPool;
  // A copy came back: it may be handed out again.
  void NoteIdle(ObjectPool& record);

  struct Entry {
    Ref<GameObject> object;
    Ref<ObjectPool> record;
  };
  // Per template, its copies in creation order and the positions of those
  // that came back, smallest first: a request takes the earliest-made idle
  // copy without walking the busy ones.
  struct Group {
    std::vector<Entry> copies;
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> idle;
  };
  std::unordered_map<const Prefab*, Group> byPrefab_;
};

}  // namespace rb
