#include "weapons/WeaponSystemManager.h"

#include "platform/core/Scene.h"
#include "weapons/ObjectPoolManager.h"
#include "weapons/TargetFinder.h"
#include "weapons/WeaponSystem.h"

namespace rb {

void WeaponSystemManager::Awake() {
  WeaponSystem::Pool = scene().FindObjectOfType<ObjectPoolManager>(true);
  WeaponSystem::Finder = scene().FindObjectOfType<TargetFinder>(true);
}

void WeaponSystemManager::OnDestroy() {
  // Only clear what this scene registered: a newer scene may have its own.
  if (WeaponSystem::Pool && &WeaponSystem::Pool->scene() == &scene()) WeaponSystem::Pool = nullptr;
  if (WeaponSystem::Finder && &WeaponSystem::Finder->scene() == &scene()) WeaponSystem::Finder = nullptr;
}

}  // namespace rb
