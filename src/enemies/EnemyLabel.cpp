#include "enemies/EnemyLabel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace rb {

namespace {

// Rays stop this short of their end: a point inside a wall's surface still
// counts as seen.
constexpr float kEndClearance = 0.5f;

bool PartOf(const Transform& t, const Transform* root) {
  for (const Transform* at = &t; at; at = at->parent())
    if (at == root) return true;
  return false;
}

}  // namespace

bool ClearLineOfSight(const Vec3& from, const Vec3& to, int mask, const Transform* target) {
  Vec3 along = to - from;
  float length = Length(along) - kEndClearance;
  if (length <= 0.0f) return true;
  // Moving bodies never hide anything: only what is not part of one is cast against.
  RaycastHit hit;
  if (!Physics::LinecastFixed(from, from + Normalized(along) * length, mask, hit)) return true;
  return target && PartOf(hit.transform(), target);
}

void EnemyRoster::Remove(EnemyLabel* label) {
  labels_.erase(std::remove(labels_.begin(), labels_.end(), label), labels_.end());
}

void EnemyLabel::OnEnable() {
  scene().System<EnemyRoster>().Add(this);
  // Labels start their checks spread over the interval, not all in one frame.
  nextCheck_ = Time::unscaledTime() +
               kSightInterval * static_cast<float>(scene().System<EnemyRoster>().labels().size() % 7) / 7.0f;
  CheckSight();
}

void EnemyLabel::OnDisable() {
  scene().System<EnemyRoster>().Remove(this);
  if (Canvas* bar = HealthBar.get()) bar->SetEnabled(true);
}

bool EnemyLabel::alive() const {
  const Canvas* bar = HealthBar.get();
  return !bar || bar->gameObject().activeInHierarchy();
}

void EnemyLabel::Update() {
  float now = Time::unscaledTime();
  if (now < nextCheck_) return;
  nextCheck_ = now + kSightInterval;
  CheckSight();
}

void EnemyLabel::CheckSight() {
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec3 eye = camera->transform().position();
  Vec3 body = transform().position();
  Vec3 top = body;
  if (Canvas* bar = HealthBar.get()) {
    top = bar->transform().position();
    body = (body + top) * 0.5f;
  }
  inSight_ = ClearLineOfSight(eye, body, OccluderMask, &transform()) ||
             ClearLineOfSight(eye, top, OccluderMask, &transform());
  if (Canvas* bar = HealthBar.get()) bar->SetEnabled(inSight_);
}

}  // namespace rb
