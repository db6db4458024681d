#include "enemies/EnemyContext.h"

#include "missions/GameManager.h"
#include "missions/PrefKeys.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Prefs.h"

namespace rb::enemy {

bool ProgressionMode() { return Prefs::GetInt(pref::kSelectedMode) == pref::kProgressionMode; }

bool SoundEffectsOn() { return Prefs::GetInt(pref::kSFXPlayerActive) == 1; }

GameManager* Manager() { return GameManager::instance; }

GameObject* ActivePlayer() { return GameManager::instance ? GameManager::instance->activePlayer.get() : nullptr; }

bool HasTag(const Collider& other, std::string_view tag) { return other.gameObject().CompareTag(tag); }

}  // namespace rb::enemy
