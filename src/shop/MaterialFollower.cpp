/*
 * Copies the source's material onto this object's renderer only when they differ, and does nothing
 * while either renderer is missing.
 */
#include "shop/MaterialFollower.h"

#include "platform/render/MeshRenderer.h"

namespace rb {

void MaterialFollower::LateUpdate() {
  MeshRenderer* own = gameObject().GetComponent<MeshRenderer>();
  if (!Source || !own) return;
  MaterialPtr wanted = Source->sharedMaterial();
  if (own->sharedMaterial() != wanted) own->SetMaterial(std::move(wanted));
}

}  // namespace rb
