#pragma once
// A blast that throws debris: each time its object is activated it shakes the
// camera, plays one of its sounds, and flings Num copies of Prefab around
// itself with random spins, scales and pushes.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace rb {

class ExplosionObject : public Component {
 public:
  Vec3 Force{0.0f};                    // the largest push per axis
  const rb::Prefab* Prefab = nullptr;  // the debris
  int Num = 0;
  int Scale = 20;
  std::vector<AudioClipPtr> Sounds;
  float LifeTimeObject = 2.0f;
  bool RandomScale = false;
  Vec3 ShakeForce{0.0f, 5.0f, 0.0f};

  void OnEnable() override;
};

}  // namespace rb
