#pragma once
// The weapon system's registered services: the object pool and the target
// finder of the scene, set by WeaponSystemManager when it loads. Without a pool
// launchers and projectiles create copies directly and destroy them after their
// life; without a finder nothing is locked or chained.

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;
class ObjectPoolManager;
class TargetFinder;

struct WeaponSystem {
  static Ref<ObjectPoolManager> Pool;
  static Ref<TargetFinder> Finder;

  // A copy of a template: through the pool when one is registered (poolLife -1
  // keeps the copy's own life), otherwise built directly and destroyed after
  // directLife seconds (never when directLife is 0 or less).
  static GameObject& Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, float poolLife,
                           float directLife);
  static GameObject& Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, float life) {
    return Spawn(prefab, position, rotation, life, life);
  }
  // A copy that is done: back to its pool when it came from one, else destroyed.
  static void Release(GameObject& copy);
  // The same after delay seconds of scaled time (for a pooled copy a later
  // call replaces an earlier one).
  static void ReleaseAfter(GameObject& copy, float delay);
};

}  // namespace rb
