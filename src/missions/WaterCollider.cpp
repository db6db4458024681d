/*
 * Reports the loss when the first "Player" collider enters; the flag is set beforehand, so later
 * ones return early.
 */
#include "missions/WaterCollider.h"

#include "missions/GameManager.h"
#include "platform/physics/Collider.h"

namespace rb {

void WaterCollider::OnTriggerEnter(Collider& other) {
  if (once || !other.CompareTag("Player")) return;
  once = true;
  if (GameManager::instance) GameManager::instance->LoseMission("Avoid Getting In Water");
}

}  // namespace rb
