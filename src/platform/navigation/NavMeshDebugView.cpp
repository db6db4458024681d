#include "platform/navigation/NavMeshDebugView.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/LineRenderer.h"

namespace rb {

void NavMeshDebugView::Show(const std::vector<Vec3>& segments, const Vec4& color) {
  for (size_t i = 0; i + 1 < segments.size(); i += 2) {
    LineRenderer* line = nullptr;
    if (static_cast<size_t>(shown_) < pool_.size()) line = pool_[static_cast<size_t>(shown_)].get();
    if (!line) {
      GameObject& go = CreateGameObject("NavDebugLine", &transform());
      line = &go.AddComponent<LineRenderer>();
      if (static_cast<size_t>(shown_) < pool_.size()) pool_[static_cast<size_t>(shown_)] = Ref<LineRenderer>(line);
      else pool_.emplace_back(line);
    }
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = lineWidth;
    line->startColor = line->endColor = color;
    line->SetPositions({segments[i] + Vec3(0.0f, lift, 0.0f), segments[i + 1] + Vec3(0.0f, lift, 0.0f)});
    line->gameObject().SetActive(true);
    ++shown_;
  }
}

void NavMeshDebugView::Refresh() {
  sinceRefresh_ = 0.0f;
  if (NavigationWorld* world = scene().FindSystem<NavigationWorld>()) world->DebugLines(lines_);
  else lines_.Clear();
  shown_ = 0;
  if (showTriangles) Show(lines_.meshTriangles, triangleColor);
  if (showBoundaries) Show(lines_.meshBoundaries, boundaryColor);
  if (showPaths) Show(lines_.agentPaths, pathColor);
  if (showObstacles) Show(lines_.obstacles, obstacleColor);
  // Lines left over from a busier picture are hidden, kept for later.
  for (size_t i = static_cast<size_t>(shown_); i < pool_.size(); ++i)
    if (LineRenderer* line = pool_[i].get()) line->gameObject().SetActive(false);
}

void NavMeshDebugView::OnEnable() { Refresh(); }

void NavMeshDebugView::OnDisable() {
  for (auto& ref : pool_)
    if (LineRenderer* line = ref.get()) line->gameObject().SetActive(false);
  shown_ = 0;
}

void NavMeshDebugView::LateUpdate() {
  sinceRefresh_ += Engine::Current().clock().unscaledDeltaTime;
  if (sinceRefresh_ >= refreshInterval) Refresh();
}

}  // namespace rb
