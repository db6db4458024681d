#pragma once
// What the HUD knows of one enemy: the name a player calls it by ("Gun
// tower", "Armoured car") and whether the player can see it. Put it on the
// enemy's root (the object tagged "Enemy").
//
// A few times a second it casts a ray from the main camera to the enemy's
// body and to the top of its health bar; the enemy is in sight while either
// ray reaches it past nothing but moving things (the player's own vehicle,
// traffic). Its health bar shows only while it is in sight, so no bar shows
// through a wall; the launchers label a locked target only then too.
//
// Every live label is listed in the scene's EnemyRoster, which the radar
// reads instead of searching the scene each frame.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneSystem.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace rb {

class Canvas;
class Scene;
class Transform;

class EnemyLabel : public Component {
 public:
  static constexpr float kSightInterval = 0.1f;  // seconds between checks (unscaled)

  std::string Caption;    // "Gun tower"
  Ref<Canvas> HealthBar;  // shown only while in sight
  // What a sight ray can be blocked by: the scene leaves out the enemies' own
  // layers, so an enemy behind another still shows.
  int OccluderMask = Physics::kDefaultRaycastLayers;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool inSight() const { return inSight_; }
  // Both enemy health components take the bar down at death, so a standing
  // bar means a live enemy (a label with no bar counts as alive).
  bool alive() const;
  // Runs the sight check now (tests, and the first frame).
  void CheckSight();

 private:
  bool inSight_ = true;
  float nextCheck_ = 0.0f;
};

// The scene's enabled enemy labels, in the order they came.
class EnemyRoster : public SceneSystem {
 public:
  explicit EnemyRoster(Scene&) {}
  const std::vector<EnemyLabel*>& labels() const { return labels_; }
  void Add(EnemyLabel* label) { labels_.push_back(label); }
  void Remove(EnemyLabel* label);

 private:
  std::vector<EnemyLabel*> labels_;
};

// Whether the straight line from `from` to `to` is clear of solid colliders
// of `mask` that are not part of a rigid body (buildings, walls, the ground).
// Reaching a collider of `target`'s own hierarchy first counts as clear.
bool ClearLineOfSight(const Vec3& from, const Vec3& to, int mask, const Transform* target = nullptr);

}  // namespace rb
