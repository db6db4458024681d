/*
 * Hides its own object after kPromptTime and, on the first disable in progression mode, has the
 * game manager bring on the level's enemies. That work sits in OnDisable, so closing the prompt
 * early triggers it too.
 */
#include "missions/TransformationPrompt.h"

#include "missions/GameManager.h"
#include "missions/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Prefs.h"

namespace rb {

namespace {
constexpr float kPromptTime = 4.0f;
}

void TransformationPrompt::OnEnable() { Invoke(&TransformationPrompt::SelfDestruct, kPromptTime); }

void TransformationPrompt::SelfDestruct() { gameObject().SetActive(false); }

void TransformationPrompt::OnDisable() {
  if (once || Prefs::GetInt(pref::kSelectedMode) != pref::kProgressionMode) return;
  if (GameManager::instance) GameManager::instance->InitiateLevelEnemies();
  once = true;
}

}  // namespace rb
