#pragma once
// In a fight (a career mission's wave stage, or free mode) with no live
// enemy in view, an arrow on the edge of the screen points to the nearest
// one, with its distance, in the style of the checkpoint marker. Enemies in
// view carry their own lock marks, so then it draws nothing; traffic and
// wrecks never count.

#include "platform/core/Component.h"

namespace rb {

class EnemyCompass : public Component {
 public:
  void OnInterface(Painter& painter) override;
};

}  // namespace rb
