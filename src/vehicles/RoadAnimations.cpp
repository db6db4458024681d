/*
 * Slides the pavement texture sideways by a fixed step per update: 1000 updates move it one full
 * width.
 */
#include "vehicles/RoadAnimations.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void RoadAnimations::Update() {
  offsetSoFar = offsetSoFar - 0.001f;
  if (Material* m = PavementMaterial.get()) m->SetTextureOffset("_MainTex", Vec2(offsetSoFar, 0.0f));
}

}  // namespace rb
