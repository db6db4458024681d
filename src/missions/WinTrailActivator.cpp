/*
 * Copies this component's enabling and disabling to the active state of child 0; an object without
 * children is left alone.
 */
#include "missions/WinTrailActivator.h"

#include "platform/core/GameObject.h"

namespace rb {

void WinTrailActivator::OnEnable() { SetTrail(true); }
void WinTrailActivator::OnDisable() { SetTrail(false); }

void WinTrailActivator::SetTrail(bool active) {
  Transform& t = transform();
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(active);
}

}  // namespace rb
