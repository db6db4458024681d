/*
 * Looks up the active player anew each frame and skips steering when player or agent is missing.
 */
#include "enemies/MuscleCarAI.h"

#include "enemies/EnemyContext.h"
#include "platform/navigation/NavMeshAgent.h"

namespace rb {

void MuscleCarAI::Update() {
  destination = enemy::ActivePlayer();
  if (destination && WayFinder) WayFinder->SetDestination(destination->transform().position());
}

}  // namespace rb
