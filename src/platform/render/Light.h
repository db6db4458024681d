#pragma once
// The sun: a directional light shining along its transform's +Z.

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Light : public Component {
 public:
  Vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.6f;  // 0: no darkening, 1: shadowed parts get ambient only

  Vec3 direction() const { return transform().forward(); }
  // The first enabled light of the active scene, or null.
  static Light* sun();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
