#pragma once
// Procedural low-poly meshes, centred on the origin unless noted, with outward
// facing flat normals and clockwise front faces seen from outside (the world is
// left-handed). Sizes are full extents in world units.

#include <vector>

#include "platform/render/Mesh.h"

namespace rb::meshes {

MeshPtr Box(Vec3 size = Vec3(1.0f));
// A box with every edge cut off at 45 degrees, `bevel` deep on each face it
// meets (at most a third of the smallest side): a low-poly body that catches
// the light along its edges instead of showing a hard corner.
MeshPtr BeveledBox(Vec3 size, float bevel);
// Axis along Y, from -height/2 to +height/2.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12);
// Base at -height/2, tip at +height/2.
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 12);
MeshPtr Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
// Axis along Y; height includes the two half-sphere caps.
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
// In the XZ plane facing up, subdivided into cells x cells quads.
MeshPtr Plane(Vec2 size = Vec2(10.0f), int cells = 1);
// A ramp: full height at -Z, zero height at +Z, floor at -size.y/2.
MeshPtr Wedge(Vec3 size = Vec3(1.0f));

// One piece of a merged static mesh: a mesh placed by a matrix, tinted, into
// output submesh `subMesh` (so pieces sharing a material share one submesh).
struct MergePiece {
  MeshPtr mesh;
  Mat4 transform{1.0f};
  Vec4 tint{1.0f};
  int subMesh = 0;
};
// Level geometry: many static pieces baked into one mesh, drawn in as many calls
// as it has submeshes.
MeshPtr Merge(const std::vector<MergePiece>& pieces);

}  // namespace rb::meshes
