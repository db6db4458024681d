#pragma once
// The ear. Its object's pose is the listener pose; a scene without one listens
// from the object tagged "MainCamera", or from the origin.
// The global listener volume multiplies the gain of every source that does not
// ignore it. It is process-wide, like the time scale, and starts at 1.

#include "platform/core/Component.h"

namespace rb {

class AudioListener : public Component {
 public:
  static float volume();
  // Clamped to 0..1.
  static void SetVolume(float volume);

  // The enabled listener heard from (the one enabled last, so the camera a
  // vehicle switch turns on takes over at once), or null.
  static AudioListener* active();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rb
