/*
 * Passes a component's calls on: identity and scene lookups go to its game object, scheduled calls
 * and routines to the current engine. The lookups dereference the owner, so they need AttachTo to
 * have run first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace rb {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before AttachTo there is no owner to tell, so only the flag changes.
  if (gameObject_) gameObject_->SyncComponent(*this);
}

bool Component::isActiveAndEnabled() const {
  // The component's own flag is not enough: an inactive ancestor or a pending activation also
  // makes this false, as does having no owner yet.
  return enabled_ && !state_.destroyed && gameObject_ && gameObject_->activeInHierarchy() &&
         !gameObject_->pendingActivation();
}

void Component::Schedule(OperationKey key, Operation op, float delay, float rate) {
  Engine::Current().Schedule(*this, key, op, delay, rate);
}
// A null key comes from CancelInvoke without arguments and names no single operation.
void Component::Cancel(const OperationKey* key) { Engine::Current().CancelScheduled(*this, key); }
bool Component::Pending(const OperationKey* key) const { return Engine::Current().IsScheduled(*this, key); }

RoutineHandle Component::StartCoroutine(Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(*this); }

}  // namespace rb
