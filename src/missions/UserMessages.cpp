/*
 * Sends a text to the game manager's information box on enable and on disable; without a manager
 * nothing opens.
 */
#include "missions/UserMessages.h"

#include "missions/GameManager.h"

namespace rb {

void UserMessages::OnEnable() {
  if (EnableMessageService && GameManager::instance) GameManager::instance->ActivateInformationBox(EnableMessage);
}

void UserMessages::OnDisable() {
  if (DisableMessageService && GameManager::instance) GameManager::instance->ActivateInformationBox(DisableMessage);
}

}  // namespace rb
