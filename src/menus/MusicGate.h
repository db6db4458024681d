#pragma once
// Music gate: when loaded, switches on the music player (the object's first
// child) if music is on. With music off it leaves the child as the scene built
// it, so the scene builds the music player inactive.

#include "platform/core/Component.h"

namespace rb {

class MusicGate : public Component {
 public:
  void Awake() override;
};

}  // namespace rb
