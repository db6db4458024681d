#pragma once
// The scene's object pool: copies of templates that carry an ObjectPool are
// kept after use and handed out again instead of building new ones. The pool
// never shrinks; a template whose copies are all busy gets one more.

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
  GameObject& Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                          float lifeTime = -1.0f);
  // Forgets every copy (they stay in the scene).
  void ClearPool();

  // Copies of this template that exist, busy or not (tests and tools).
  int CountOf(const Prefab& prefab) const;

 private:
  struct Entry {
    Ref<GameObject> object;
    Ref<ObjectPool> record;
  };
  // Per template, its copies in creation order: a lookup skips other templates.
  std::unordered_map<const Prefab*, std::vector<Entry>> byPrefab_;
};

}  // namespace rb
