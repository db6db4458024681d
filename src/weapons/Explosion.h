#pragma once
// A blast effect: each time its object is activated it shakes the camera,
// plays one of its sounds where it is and pushes every body within Radius
// away (with a lift). It hurts no one by itself.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Explosion : public Component {
 public:
  int Force = 0;
  int Radius = 0;
  std::vector<AudioClipPtr> Sounds;
  Vec3 ShakeForce{0.0f, 5.0f, 0.0f};

  void OnEnable() override;
};

class GameObject;

// Pushes each body with a collider in the sphere once, away from centre;
// bodies in spare's hierarchy are left alone.
void PushBodiesAround(const Vec3& centre, float force, float radius, float upwardsModifier,
                      const GameObject* spare = nullptr);

}  // namespace rb
