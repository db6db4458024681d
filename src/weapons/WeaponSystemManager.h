#pragma once
// Registers the scene's object pool and target finder (or none) in
// WeaponSystem when it loads, and clears them when it goes.

#include "platform/core/Component.h"

namespace rb {

class WeaponSystemManager : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace rb
