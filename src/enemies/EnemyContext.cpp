#include "enemies/EnemyContext.h"

#include "missions/GameManager.h"
#include "missions/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Prefs.h"

namespace rb::enemy {

bool ProgressionMode() { return Prefs::GetInt(pref::kSelectedMode) == pref::kProgressionMode; }

GameManager* Manager() { return GameManager::instance; }

GameObject* ActivePlayer() { return GameManager::instance ? GameManager::instance->activePlayer.get() : nullptr; }

bool HasTag(const Collider& other, std::string_view tag) { return other.gameObject().CompareTag(tag); }

bool PlayerFollower::Follow(Ref<GameObject>& target) {
  GameObject* active = ActivePlayer();
  if (!active || seen_.SameAs(active)) return false;
  bool changed = static_cast<bool>(seen_);
  seen_ = active;
  if (!changed) return false;
  target = active;
  return true;
}

}  // namespace rb::enemy
