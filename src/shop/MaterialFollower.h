#pragma once
// Keeps a renderer dressed like another one: each frame, after the game logic,
// it takes the source renderer's first material if it changed. The suit
// preview puts it on the hero's sleeves and legs, so the whole figure wears
// the suit the screen puts on the body.

#include "platform/core/Component.h"

namespace rb {

class MeshRenderer;

class MaterialFollower : public Component {
 public:
  Ref<MeshRenderer> Source;

  void Start() override { LateUpdate(); }
  void LateUpdate() override;
};

}  // namespace rb
