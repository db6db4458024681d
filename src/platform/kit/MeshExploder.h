#pragma once
// Shatters one object into flying fragments. Every visible mesh renderer on the
// object and below it is cut into shards: each shard is a triangle group of the
// mesh given some thickness (so it reads as a solid piece from every side),
// placed where it was on the object and thrown outward from the object's centre
// as a small rigid body. The shards keep the renderer's material, fade out and
// are removed; the shattered object itself is deactivated.
//
// The tuning is read from a MeshExploder component on the exploded object when
// it has one, else the defaults below apply. Explode does nothing for an object
// that is inactive (it was already shattered or hidden).

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class GameObject;

class MeshExploder : public Component {
 public:
  int maxFragments = 24;        // per exploded object, over all its renderers
  float thickness = 0.12f;      // shard depth, world units
  float explosionSpeed = 9.0f;  // outward speed of a shard at launch
  float upwardSpeed = 4.0f;     // extra lift, so debris arcs up before falling
  float spinSpeed = 360.0f;     // largest tumbling rate, degrees per second
  float fragmentMass = 2.0f;    // of each shard
  float lingerTime = 1.5f;      // shards stay solid this long...
  float fadeTime = 1.0f;        // ...then fade out over this long and go

  // Shatters object; returns the shard objects made (already flying).
  static std::vector<GameObject*> Explode(GameObject& object);
};

// On each shard: fades its material after the linger time and removes the shard.
class MeshFragment : public Component {
 public:
  float lingerTime = 1.5f;
  float fadeTime = 1.0f;
  float age = 0.0f;

  void Update() override;
  // 1 while lingering, falling to 0 at the end of the fade.
  float opacity() const;

 private:
  float startAlpha_ = -1.0f;
};

}  // namespace rb
