#pragma once
// Debug picture of a scene's navigation: line lists (every two points are one
// segment) for the renderer to draw in the window build.

#include <vector>

#include "platform/math/Math.h"

namespace rb {

struct NavDebugLines {
  std::vector<Vec3> meshTriangles;   // edges of the detailed walkable triangles
  std::vector<Vec3> meshBoundaries;  // outer edges of the walkable area
  std::vector<Vec3> agentPaths;      // each agent: its position through its path corners
  std::vector<Vec3> obstacles;       // outlines of the carving obstacles

  void Clear() {
    meshTriangles.clear();
    meshBoundaries.clear();
    agentPaths.clear();
    obstacles.clear();
  }
};

}  // namespace rb
