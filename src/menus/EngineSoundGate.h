#pragma once
// Silences a vehicle's engine when sound effects are off: before its first
// frame, deactivates the object's eleventh child (position 10, the engine
// sound object) if "SFXPlayerActive" is 0. Runs once.

#include "platform/core/Component.h"

namespace rb {

class EngineSoundGate : public Component {
 public:
  static constexpr int kEngineChild = 10;

  void Start() override;

 private:
  bool FirstPass = false;
};

}  // namespace rb
