#include "missions/CheckpointTrigger.h"

#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rb {

namespace {
constexpr float kStageChangeDelay = 1.5f;
constexpr float kRemoveDelay = 0.25f;
}  // namespace

void CheckpointTrigger::OnTriggerEnter(Collider& other) {
  if (once || !other.CompareTag("Player")) return;
  once = true;
  if (GameManager::instance) GameManager::instance->ActivateFader();
  Invoke(&CheckpointTrigger::UpdateCheckpoint, kStageChangeDelay);
}

void CheckpointTrigger::UpdateCheckpoint() {
  if (GameManager::instance) GameManager::instance->UpdateCheckpoint();
  Destroy(gameObject(), kRemoveDelay);
}

}  // namespace rb
