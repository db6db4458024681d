/*
 * Ties an obstacle's enabled time to its registration with the scene's navigation world and
 * captures its shape as one comparable value.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"

namespace rb {

// Position and heading are not part of the cut, so comparing two cuts reveals changes of shape or
// scale only.
NavMeshObstacle::Cut NavMeshObstacle::CurrentCut() const {
  return Cut{shape, center, size, transform().lossyScale(), radius, height};
}

void NavMeshObstacle::OnEnable() { scene().System<NavigationWorld>().Register(*this); }

void NavMeshObstacle::OnDisable() {
  if (world_) world_->Unregister(*this);
  world_ = nullptr;
}

}  // namespace rb
