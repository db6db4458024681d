/*
 * Gathers world-space triangles into flat arrays that a navigation mesh build can read. Each Add
 * method moves its shape through a matrix, appends the vertices, then appends three indices and
 * one walkable flag per triangle, so the index list stays three times as long as the flag list.
 * Indices are offset by the vertex count found on entry, which lets shapes pile up in one object
 * without disturbing earlier ones. Boxes also leave their matrix behind as a solid volume.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include <limits>

namespace rb {

namespace {
// The w of 1 makes the matrix's translation count; with 0 the point would only be rotated and
// scaled.
Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
// A mirroring matrix turns clockwise faces inside out; swapping two corners
// keeps the faces pointing outwards.
bool Mirrors(const Mat4& m) { return glm::determinant(Mat3(m)) < 0.0f; }
}  // namespace

// Corners are stored in the order given, with no mirror check, so the caller settles the winding.
// Vertices are not shared between triangles.
void NavMeshGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool isWalkable) {
  int base = static_cast<int>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  indices.push_back(base);
  indices.push_back(base + 1);
  indices.push_back(base + 2);
  walkable.push_back(isWalkable ? 1 : 0);
}

// Adds 8 shared vertices, 12 triangles and one solid. The solid is recorded for blocking boxes as
// well as walkable ones.
void NavMeshGeometry::AddBox(const Mat4& m, bool isWalkable) {
  // Corners of the unit cube; faces wind clockwise seen from outside.
  static const Vec3 kCorners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                   {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                   {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
  static const int kQuads[6][4] = {
      {3, 7, 6, 2},  // top (+Y)
      {0, 1, 5, 4},  // bottom (-Y)
      {0, 3, 2, 1},  // back (-Z)
      {5, 6, 7, 4},  // front (+Z)
      {4, 7, 3, 0},  // left (-X)
      {1, 2, 6, 5},  // right (+X)
  };
  int base = static_cast<int>(vertices.size());
  for (const Vec3& c : kCorners) vertices.push_back(Apply(m, c));
  solids.push_back(m);
  bool flip = Mirrors(m);
  for (const auto& q : kQuads) {
    // Each quad is split along its first and third corners: the top becomes 3,7,6 and 3,6,2. With
    // 8 vertices already present, the first is stored as 11,15,14, or as 11,14,15 under a
    // mirroring matrix.
    int tris[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
    for (auto& t : tris) {
      if (flip) std::swap(t[1], t[2]);
      for (int k : t) indices.push_back(base + k);
      walkable.push_back(isWalkable ? 1 : 0);
    }
  }
}

// Corners run a, b, c, d in the same order as the top face of a box, so the plane faces up the
// same way. It adds no solid, having no inside.
void NavMeshGeometry::AddPlane(const Mat4& m, bool isWalkable) {
  Vec3 a = Apply(m, {-0.5f, 0, -0.5f}), b = Apply(m, {-0.5f, 0, 0.5f});
  Vec3 c = Apply(m, {0.5f, 0, 0.5f}), d = Apply(m, {0.5f, 0, -0.5f});
  if (Mirrors(m)) {
    AddTriangle(a, c, b, isWalkable);
    AddTriangle(a, d, c, isWalkable);
  } else {
    AddTriangle(a, b, c, isWalkable);
    AddTriangle(a, c, d, isWalkable);
  }
}

void NavMeshGeometry::AddMesh(const std::vector<Vec3>& localVertices, const std::vector<int>& localIndices,
                              const Mat4& localToWorld, bool isWalkable) {
  int base = static_cast<int>(vertices.size());
  int count = static_cast<int>(localVertices.size());
  for (const Vec3& v : localVertices) vertices.push_back(Apply(localToWorld, v));
  bool flip = Mirrors(localToWorld);
  // A leftover one or two indices at the end are ignored.
  for (size_t i = 0; i + 2 < localIndices.size(); i += 3) {
    int a = localIndices[i], b = localIndices[i + 1], c = localIndices[i + 2];
    // Triangles pointing outside the vertex list are skipped, not read out of bounds.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    if (flip) std::swap(b, c);
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
    walkable.push_back(isWalkable ? 1 : 0);
  }
}

// The other's indices count from its own first vertex, so each is shifted by the vertices already
// here; solids are already in world space and are copied as they are.
void NavMeshGeometry::Append(const NavMeshGeometry& other) {
  int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int i : other.indices) indices.push_back(base + i);
  walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
  solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

// Covers every stored vertex, even those no triangle uses. Empty geometry gives the origin rather
// than the huge starting value.
Vec3 NavMeshGeometry::boundsMin() const {
  if (vertices.empty()) return Vec3(0.0f);
  Vec3 lo(std::numeric_limits<float>::max());
  for (const Vec3& v : vertices) lo = glm::min(lo, v);
  return lo;
}

Vec3 NavMeshGeometry::boundsMax() const {
  if (vertices.empty()) return Vec3(0.0f);
  // This must be lowest(), since min() is the smallest positive float and would give a wrong
  // result when all coordinates are negative.
  Vec3 hi(std::numeric_limits<float>::lowest());
  for (const Vec3& v : vertices) hi = glm::max(hi, v);
  return hi;
}

}  // namespace rb
