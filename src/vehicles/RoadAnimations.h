#pragma once
// Scrolls a road surface: every frame the main texture of PavementMaterial
// moves 0.001 of its width, also while the game is paused. The material is
// shared, so every surface that uses it scrolls together.

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace rb {

class RoadAnimations : public Component {
 public:
  MaterialPtr PavementMaterial;

  void Update() override;

 private:
  float offsetSoFar = 0.0f;  // offset so far, in texture widths
};

}  // namespace rb
