#pragma once
// An unarmed car that only chases: every frame it heads for the game manager's
// current active player.

#include "platform/core/Component.h"

namespace rb {

class NavMeshAgent;

class MuscleCarAI : public Component {
 public:
  Ref<GameObject> destination;  // overwritten every frame
  Ref<NavMeshAgent> WayFinder;

  void Update() override;
};

}  // namespace rb
