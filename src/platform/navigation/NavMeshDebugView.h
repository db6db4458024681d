#pragma once
// Shows the scene's navigation in the window build: the outline of the
// walkable area, every agent's path to its goal and the carved obstacles, as
// line renderers under this object (optionally the mesh triangles too). The
// picture is refreshed every refreshInterval seconds of real time.

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavDebugLines.h"

namespace rb {

class LineRenderer;

class NavMeshDebugView : public Component {
 public:
  bool showTriangles = false;
  bool showBoundaries = true;
  bool showPaths = true;
  bool showObstacles = true;
  float refreshInterval = 0.1f;
  float lineWidth = 0.08f;
  float lift = 0.05f;  // drawn this far above the mesh so the floor does not hide it
  Vec4 triangleColor{0.2f, 0.6f, 1.0f, 0.5f};
  Vec4 boundaryColor{0.1f, 0.9f, 1.0f, 1.0f};
  Vec4 pathColor{1.0f, 0.85f, 0.1f, 1.0f};
  Vec4 obstacleColor{1.0f, 0.25f, 0.2f, 1.0f};

  // Segments now shown, and the line renderers showing them (a chain of
  // segments is one line).
  int shownSegments() const { return shown_; }
  int shownLines() const { return lineCount_; }
  const NavDebugLines& lines() const { return lines_; }
  // Rebuilds the picture now.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Show(const std::vector<Vec3>& segments, const Vec4& color);
  NavDebugLines lines_;
  std::vector<Ref<LineRenderer>> pool_;
  int shown_ = 0;
  int lineCount_ = 0;
  float sinceRefresh_ = 0.0f;
};

}  // namespace rb
