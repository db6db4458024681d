#pragma once
// Shows its object's first child (a trail) together with the object itself.

#include "platform/core/Component.h"

namespace rb {

class WinTrailActivator : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetTrail(bool active);
};

}  // namespace rb
