#pragma once
// Turns its object about its own local axes while enabled: steps holds degrees
// per second for X, Y and Z, in scaled time (a paused game stands still).

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Spin : public Component {
 public:
  Vec3 steps{0.0f};

  void Update() override;
};

}  // namespace rb
