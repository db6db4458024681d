/*
 * Draws the navigation world's debug segments with a pool of LineRenderer objects. Refresh fetches
 * the segments, passes the enabled groups to Show and hides the renderers left over. Show takes
 * pool entries from lineCount_ onward, so Refresh resets the counters before the first group.
 * LateUpdate refreshes again once refreshInterval has passed in unscaled time.
 */
#include "platform/navigation/NavMeshDebugView.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/LineRenderer.h"

namespace rb {

void NavMeshDebugView::Show(const std::vector<Vec3>& segments, const Vec4& color) {
  // Segments that continue where the one before ended (a path, a ring) share
  // one line renderer.
  const Vec3 up(0.0f, lift, 0.0f);
  size_t i = 0;
  // Points come in pairs; an odd one at the end is ignored.
  while (i + 1 < segments.size()) {
    std::vector<Vec3> points = {segments[i] + up, segments[i + 1] + up};
    i += 2;
    // Pairs (A,B), (B,C), (D,E) become one line A-B-C and a second D-E. Only exactly equal points
    // join.
    while (i + 1 < segments.size() && segments[i] == segments[i - 1]) {
      points.push_back(segments[i + 1] + up);
      i += 2;
    }
    LineRenderer* line = nullptr;
    if (static_cast<size_t>(lineCount_) < pool_.size()) line = pool_[static_cast<size_t>(lineCount_)].get();
    // Either the pool is used up or the renderer in this slot is gone; a gone one is replaced in
    // place.
    if (!line) {
      GameObject& go = CreateGameObject("NavDebugLine", &transform());
      line = &go.AddComponent<LineRenderer>();
      if (static_cast<size_t>(lineCount_) < pool_.size())
        pool_[static_cast<size_t>(lineCount_)] = Ref<LineRenderer>(line);
      else
        pool_.emplace_back(line);
    }
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = lineWidth;
    line->startColor = line->endColor = color;
    // Counted before points is moved away; n points make n - 1 segments.
    shown_ += static_cast<int>(points.size()) - 1;
    line->SetPositions(std::move(points));
    line->gameObject().SetActive(true);
    ++lineCount_;
  }
}

void NavMeshDebugView::Refresh() {
  sinceRefresh_ = 0.0f;
  if (NavigationWorld* world = scene().FindSystem<NavigationWorld>())
    world->DebugLines(lines_);
  else
    lines_.Clear();
  shown_ = 0;
  lineCount_ = 0;
  if (showTriangles) Show(lines_.meshTriangles, triangleColor);
  if (showBoundaries) Show(lines_.meshBoundaries, boundaryColor);
  if (showPaths) Show(lines_.agentPaths, pathColor);
  if (showObstacles) Show(lines_.obstacles, obstacleColor);
  // Lines left over from a busier picture are hidden, kept for later.
  for (size_t i = static_cast<size_t>(lineCount_); i < pool_.size(); ++i)
    if (LineRenderer* line = pool_[i].get()) line->gameObject().SetActive(false);
}

void NavMeshDebugView::OnEnable() { Refresh(); }

void NavMeshDebugView::OnDisable() {
  for (auto& ref : pool_)
    if (LineRenderer* line = ref.get()) line->gameObject().SetActive(false);
  shown_ = 0;
  lineCount_ = 0;
}

void NavMeshDebugView::LateUpdate() {
  sinceRefresh_ += Engine::Current().clock().unscaledDeltaTime;
  if (sinceRefresh_ >= refreshInterval) Refresh();
}

}  // namespace rb
