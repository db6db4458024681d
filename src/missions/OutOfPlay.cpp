#include "missions/OutOfPlay.h"

#include "missions/GameManager.h"
#include "platform/physics/Collider.h"

namespace rb {

void OutOfPlay::OnTriggerExit(Collider& other) {
  if (once || !other.CompareTag("Player")) return;
  if (GameManager::instance) GameManager::instance->LoseMission("Out Of Play");
  once = true;
}

}  // namespace rb
