/*
 * Answers enemies' questions about mode, player and contacts from the saved preferences and the
 * game manager, read afresh on each call, and routes shots through one pool hook shared by the
 * whole program.
 */
#include "enemies/EnemyContext.h"

#include "missions/GameManager.h"
#include "missions/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Prefs.h"

namespace rb::enemy {

bool ProgressionMode() { return Prefs::GetInt(pref::kSelectedMode) == pref::kProgressionMode; }

GameManager* Manager() { return GameManager::instance; }

GameObject* ActivePlayer() { return GameManager::instance ? GameManager::instance->activePlayer.get() : nullptr; }

bool HasTag(const Collider& other, std::string_view tag) { return other.gameObject().CompareTag(tag); }

namespace {
ShotPool gShotPool;
}  // namespace

void SetShotPool(ShotPool pool) { gShotPool = pool; }

GameObject& SpawnShot(const Prefab& prefab, const Vec3& position, const Quat& rotation) {
  // The spawn and release hooks are tested separately, so register both or neither; otherwise a
  // copy is made one way and ended the other.
  if (gShotPool.spawn) return gShotPool.spawn(prefab, position, rotation);
  return Instantiate(prefab, position, rotation);
}

void ReleaseShot(GameObject& copy, float delay) {
  if (gShotPool.release)
    gShotPool.release(copy, delay);
  else
    Destroy(copy, delay);
}

bool PlayerFollower::Follow(Ref<GameObject>& target) {
  GameObject* active = ActivePlayer();
  if (!active || seen_.SameAs(active)) return false;
  // The first player seen is only recorded. If A was seen and B becomes active, the target moves
  // to B and one call returns true.
  bool changed = static_cast<bool>(seen_);
  seen_ = active;
  if (!changed) return false;
  target = active;
  return true;
}

}  // namespace rb::enemy
