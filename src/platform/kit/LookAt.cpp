/*
 * Aims the object from its current position at the target in LateUpdate, and leaves the rotation
 * alone when there is no target.
 */
#include "platform/kit/LookAt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void LookAt::LateUpdate() {
  GameObject* t = target.get();
  if (!t) return;
  Vec3 dir = t->transform().position() - transform().position();
  if (yawOnly) dir -= worldUp * Dot(dir, Normalized(worldUp));
  // A target at the same spot, or straight above with yawOnly, gives no direction to face.
  if (LengthSquared(dir) < kEpsilon) return;
  Quat want = LookRotation(dir, yawOnly ? Normalized(worldUp) : worldUp);
  if (turnSpeed <= 0.0f)
    transform().SetRotation(want);
  else
    transform().SetRotation(RotateTowards(transform().rotation(), want, turnSpeed * Time::deltaTime()));
}

}  // namespace rb
