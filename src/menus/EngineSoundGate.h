#pragma once
// Silences a vehicle's engine when sound effects are off: before its first
// frame, deactivates the child at EngineChild (the engine sound object) if
// "SFXPlayerActive" is 0. Runs once. The engine sits eleventh (position 10)
// unless the vehicle's builder says where it put it.

#include "platform/core/Component.h"

namespace rb {

class EngineSoundGate : public Component {
 public:
  static constexpr int kEngineChild = 10;

  int EngineChild = kEngineChild;

  void Start() override;

 private:
  bool FirstPass = false;
};

}  // namespace rb
