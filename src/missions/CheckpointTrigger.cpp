/*
 * Carries a checkpoint from the player's touch to the stage change. Enter and stay contacts both
 * go to Contact, which asks Ready before it calls Fire; Fire schedules UpdateCheckpoint, where
 * BeforeStageChange runs ahead of the GameManager's own update. Checkpoints list themselves while
 * enabled, and In searches that list.
 */
#include "missions/CheckpointTrigger.h"

#include "missions/GameManager.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rb {

namespace {
constexpr float kStageChangeDelay = 1.5f;
constexpr float kRemoveDelay = 0.25f;
}  // namespace

CheckpointTrigger* CheckpointTrigger::In(const GameObject& stage) {
  if (!stage.activeInHierarchy()) return nullptr;
  for (CheckpointTrigger* c : EnabledComponents<CheckpointTrigger>::In(stage.scene()))
    if (c->transform().IsChildOf(stage.transform())) return c;
  return nullptr;
}

void CheckpointTrigger::OnEnable() { EnabledComponents<CheckpointTrigger>::Add(*this); }
void CheckpointTrigger::OnDisable() { EnabledComponents<CheckpointTrigger>::Remove(*this); }

void CheckpointTrigger::OnTriggerEnter(Collider& other) { Contact(other); }
void CheckpointTrigger::OnTriggerStay(Collider& other) { Contact(other); }

void CheckpointTrigger::Contact(Collider& other) {
  if (once || !other.CompareTag("Player") || !Ready(other)) return;
  Fire();
}

void CheckpointTrigger::Fire() {
  if (once) return;
  // Set before the call is scheduled, because contacts keep arriving while the player stays
  // inside.
  once = true;
  if (GameManager::instance) GameManager::instance->ActivateFader();
  Invoke(&CheckpointTrigger::UpdateCheckpoint, kStageChangeDelay);
}

void CheckpointTrigger::UpdateCheckpoint() {
  BeforeStageChange();
  if (GameManager::instance) GameManager::instance->UpdateCheckpoint();
  Destroy(gameObject(), kRemoveDelay);
}

}  // namespace rb
