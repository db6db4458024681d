/*
 * Forwards an agent's movement calls to the scene's NavigationWorld, reached through world_.
 * OnEnable registers the agent there; OnDisable unregisters it and clears the pointer. While
 * world_ is null, queries answer false or zero, and SetDestination, SetStopped and ResetPath only
 * change the agent's own fields.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationWorld.h"

namespace rb {

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!world_) {
    // Not woken yet: keep the goal for when the agent joins its scene's crowd.
    destination_ = requested_ = target;
    hasDestination_ = true;
    return false;
  }
  return world_->SetDestination(*this, target);
}

bool NavMeshAgent::hasPath() const { return world_ && world_->AgentHasPath(*this); }
bool NavMeshAgent::pathPending() const { return world_ && world_->AgentPathPending(*this); }

void NavMeshAgent::ResetPath() {
  if (world_) world_->ResetPath(*this);
  // Cleared even without a world, so a goal kept by SetDestination before joining is dropped too.
  hasDestination_ = false;
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (world_) world_->SetStopped(*this);
}

bool NavMeshAgent::isOnNavMesh() const { return world_ && crowdIndex_ >= 0 && isActiveAndEnabled(); }

bool NavMeshAgent::Warp(const Vec3& position) { return world_ && world_->Warp(*this, position); }

float NavMeshAgent::remainingDistance() const {
  if (!world_) return 0.0f;
  return world_->RemainingDistance(*this);
}

Vec3 NavMeshAgent::velocity() const { return world_ ? world_->AgentVelocity(*this, false) : Vec3(0.0f); }
Vec3 NavMeshAgent::desiredVelocity() const { return world_ ? world_->AgentVelocity(*this, true) : Vec3(0.0f); }

void NavMeshAgent::OnEnable() { scene().System<NavigationWorld>().Register(*this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->Unregister(*this);
  // Cleared last, so later calls take the null branches.
  world_ = nullptr;
}

}  // namespace rb
