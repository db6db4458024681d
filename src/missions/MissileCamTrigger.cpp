/*
 * Switches the missile camera through the game manager, and does nothing when there is none.
 */
#include "missions/MissileCamTrigger.h"

#include "missions/GameManager.h"

namespace rb {

void MissileCamTrigger::OnEnable() {
  if (GameManager::instance) GameManager::instance->EnableMissileCam();
}

void MissileCamTrigger::OnDisable() {
  if (GameManager::instance) GameManager::instance->DisableMissileCam();
}

}  // namespace rb
