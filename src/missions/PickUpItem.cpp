/*
 * Schedules its object's destruction when the first "Player" collider enters; the flag keeps
 * further colliders from scheduling it again.
 */
#include "missions/PickUpItem.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace rb {

namespace {
constexpr float kVanishDelay = 0.15f;
}

void PickUpItem::OnTriggerEnter(Collider& other) {
  if (once || !other.CompareTag("Player")) return;
  once = true;
  Destroy(gameObject(), kVanishDelay);
}

}  // namespace rb
