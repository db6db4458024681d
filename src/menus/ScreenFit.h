#pragma once
// Keeps the whole 1280x720 reference layout on screen whatever the screen's
// shape: on screens wider than 16:9 the canvas scales by height, on narrower
// ones (tablets) by width, so the extra room goes to the sides or to the top
// and bottom and nothing anchored to the centre is cut off.

#include "platform/core/Component.h"

namespace rb {

class ScreenFit : public Component {
 public:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};

}  // namespace rb
