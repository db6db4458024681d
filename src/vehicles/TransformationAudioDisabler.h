#pragma once
// On an object that holds a transformation sound: the background music stops
// while the object is active, and comes back when it goes inactive only if the
// player has the music switched on ("BGMPlayerActive" 1).

#include "platform/core/Component.h"

namespace rb {

class TransformationAudioDisabler : public Component {
 public:
  Ref<GameObject> BGM;  // the gameplay scene's music player

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
