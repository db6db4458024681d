/*
 * Drops expired points, adds one where the object has moved far enough, and keeps the trail listed
 * in the scene's RenderWorld while enabled.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace rb {

void TrailRenderer::LateUpdate() {
  double now = Time::timeAsDouble();
  while (!points_.empty() && (time <= 0.0f || now - points_.front().birth > time)) points_.pop_front();
  // Expiry has already run, so an old trail still fades after emitting stops.
  if (!emitting || time <= 0.0f) return;
  Vec3 p = transform().position();
  if (points_.empty() || Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::OnEnable() { scene().System<RenderWorld>().Add(this); }

void TrailRenderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(scene())) w->Remove(this);
}

}  // namespace rb
