#pragma once
// The prompt that tells the player to transform the bus. It closes itself 4 s
// after it shows; the first time it closes in progression mode it activates the
// level's current stage again (the enemies of the stage come on after it).

#include "platform/core/Component.h"

namespace rb {

class TransformationPrompt : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void SelfDestruct();

 private:
  bool once = false;
};

}  // namespace rb
