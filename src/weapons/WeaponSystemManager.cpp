#include "weapons/WeaponSystemManager.h"

#include "enemies/EnemyContext.h"
#include "platform/core/Scene.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb {

namespace {

GameObject& SpawnEnemyShot(const Prefab& prefab, const Vec3& position, const Quat& rotation) {
  return WeaponSystem::Spawn(prefab, position, rotation, -1.0f, 0.0f);  // the shot ends itself
}

}  // namespace

void WeaponSystemManager::Awake() {
  WeaponSystem::Pool = scene().FindObjectOfType<ObjectPoolManager>(true);
  WeaponSystem::Finder = scene().FindObjectOfType<TargetFinder>(true);
  // The enemies' shots and hit effects come from the same pool.
  enemy::SetShotPool({&SpawnEnemyShot, &WeaponSystem::ReleaseAfter});
}

void WeaponSystemManager::OnDestroy() {
  // Only clear what this scene registered: a newer scene may have its own.
  if (WeaponSystem::Pool && &WeaponSystem::Pool->scene() == &scene()) WeaponSystem::Pool = nullptr;
  if (WeaponSystem::Finder && &WeaponSystem::Finder->scene() == &scene()) WeaponSystem::Finder = nullptr;
}

}  // namespace rb
