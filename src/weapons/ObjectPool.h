#pragma once
// The pool record on a reusable template and so on every copy of it. A copy is
// Active from its spawn until it is returned; a returned copy waits, inactive
// and hidden, at its remembered pose for the next request for its template.
// A copy made without a pool (no ObjectPoolManager in the scene) is destroyed
// instead of returned, so nothing piles up inactive.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Math.h"

namespace rb {

class Rigidbody;
class LineRenderer;
class ParticleSystem;
class TrailRenderer;

class ObjectPool : public Component {
 public:
  bool Active = false;
  const rb::Prefab* Prefab = nullptr;  // the template this copy was made from
  float LifeTime = 0.0f;               // automatic return after this long; 0 = never
  Vec3 savedPosition{0.0f};
  Quat savedRotation{1, 0, 0, 0};
  Vec3 savedScale{1.0f};
  Ref<Rigidbody> rigidBody;
  Ref<LineRenderer> lineRenderer;
  std::vector<Ref<TrailRenderer>> trailRenderers;
  std::vector<float> savedTrailTimes;
  std::vector<Ref<ParticleSystem>> particleSystems;  // found once: a spawn allocates nothing

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Places and reactivates the copy. lifeTime -1 keeps the copy's LifeTime.
  void OnSpawn(const Vec3& position, const Quat& rotation, const rb::Prefab& prefab, float lifeTime);
  // Returns the copy now.
  void Destroying();
  void OnDestroyed() { Destroying(); }
  // Returns the copy after time seconds of scaled time (a later call replaces
  // an earlier one; the return stands still at time scale 0).
  void setDestrying(float time);
  void SetDestroy() { setDestrying(LifeTime); }
  void TrailEnable() {}

 private:
  void StopBody();
  void PinLine();

  friend class ObjectPoolManager;
  Vec3 prefabScale_{1.0f};
  size_t poolIndex_ = 0;    // its place among its template's copies
  double returnAt_ = -1.0;  // game time of the timed return; < 0: none
};

}  // namespace rb
