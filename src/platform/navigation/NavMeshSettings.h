#pragma once
// How the navigation mesh of a scene is built and how its crowd is sized.
// Distances in world units, angles in degrees.

namespace rb {

struct NavMeshSettings {
  // The walking agent the mesh is made for: its centre stays agentRadius from
  // walls, it needs agentHeight of headroom, steps up agentMaxClimb and walks
  // slopes up to agentMaxSlope.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;

  // Voxel size of the build: smaller is finer and slower.
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  // Cells along a tile side. Large areas are split into tiles so obstacles only
  // rebuild the tiles they touch.
  int tileSize = 64;

  // Polygon shaping.
  float regionMinSize = 8.0f;
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6.0f;
  float detailSampleMaxError = 1.0f;

  // Also bake every static solid collider of the scene (no Rigidbody on it or
  // above, not a trigger): mesh and box colliders by their triangles, where
  // flat enough to walk on; spheres and capsules by their bounds, as blocks.
  // Objects with a NavMeshSource are left to it.
  bool collectStaticColliders = false;

  // Runtime capacity of the scene's crowd and obstacle set.
  int maxAgents = 512;
  int maxObstacles = 256;
  // Worker threads for the build (0: up to 4, as the machine allows).
  int buildThreads = 0;
};

}  // namespace rb
