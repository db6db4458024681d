/*
 * Stores the points of a line, converts them to world space on request, and keeps the line listed
 * in its scene's RenderWorld while enabled.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace rb {

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0) return;
  // Writing past the end grows the line: index 4 on two points leaves points 2 and 3 at zero.
  if (static_cast<size_t>(index) >= positions_.size()) positions_.resize(static_cast<size_t>(index) + 1, Vec3(0.0f));
  positions_[static_cast<size_t>(index)] = p;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  for (const Vec3& p : positions_) out.push_back(transform().TransformPoint(p));
  return out;
}

void LineRenderer::OnEnable() { scene().System<RenderWorld>().Add(this); }

void LineRenderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::Of(scene())) w->Remove(this);
}

}  // namespace rb
