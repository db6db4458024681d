/*
 * Passes the stored message to the current game manager; without one, nothing opens.
 */
#include "missions/InformationBoxActivator.h"

#include "missions/GameManager.h"

namespace rb {

void InformationBoxActivator::Start() {
  if (GameManager::instance) GameManager::instance->ActivateInformationBox(Message);
}

}  // namespace rb
