// Procedural meshes must be closed solids with outward flat normals, or the
// lighting and back-face culling of the low-poly look go wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "platform/render/MeshBuilder.h"

namespace rb {
namespace {

using Edge = std::tuple<long, long, long, long, long, long>;

long Q(float v) { return std::lround(v * 10000.0f); }

// Each directed edge of a closed, consistently wound surface appears once, and
// its reverse once.
bool IsClosedAndConsistent(const Mesh& m) {
  std::map<Edge, int> directed;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      Vec3 a = m.vertices[m.indices[i + e]].position, b = m.vertices[m.indices[i + (e + 1) % 3]].position;
      ++directed[{Q(a.x), Q(a.y), Q(a.z), Q(b.x), Q(b.y), Q(b.z)}];
    }
  for (auto& [e, n] : directed) {
    auto [ax, ay, az, bx, by, bz] = e;
    auto rev = directed.find({bx, by, bz, ax, ay, az});
    if (n != 1 || rev == directed.end() || rev->second != 1) return false;
  }
  return true;
}

// Divergence theorem: positive exactly when the faces point outwards.
double SignedVolume(const Mesh& m) {
  double v = 0.0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::dvec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
               c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// Every stored normal is unit length and is the normal of its triangle.
void ExpectFlatNormals(const Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    Vec3 face = Normalized(Cross(b.position - a.position, c.position - a.position));
    for (const Vertex* v : {&a, &b, &c}) {
      ASSERT_NEAR(Length(v->normal), 1.0f, 1e-4f);
      ASSERT_GT(Dot(v->normal, face), 0.999f) << m.name << " triangle " << i / 3;
    }
  }
}

struct SolidCase {
  const char* name;
  std::function<MeshPtr()> build;
  int triangles;  // -1: not checked
  double volume;
  double tolerance;  // relative
};

double Polygon(int n, double r) { return 0.5 * n * r * r * std::sin(2.0 * kPi / n); }

TEST(MeshBuilder, SolidsAreClosedWithOutwardFlatNormals) {
  const SolidCase cases[] = {
      {"box",
       [] {
         return meshes::Box({2, 3, 4});
       },
       12, 24.0, 1e-5},
      {"cylinder", [] { return meshes::Cylinder(1.0f, 2.0f, 16); }, 16 * 4, Polygon(16, 1) * 2, 1e-4},
      {"cone", [] { return meshes::Cone(1.0f, 3.0f, 10); }, 10 * 2, Polygon(10, 1) * 3 / 3, 1e-4},
      {"sphere", [] { return meshes::Sphere(1.0f, 24, 16); }, -1, 4.0 / 3.0 * kPi, 0.04},
      {"capsule", [] { return meshes::Capsule(0.5f, 3.0f, 24, 6); }, -1, 4.0 / 3.0 * kPi * 0.125 + kPi * 0.25 * 2.0,
       0.04},
      {"short capsule is a sphere", [] { return meshes::Capsule(1.0f, 1.0f, 12, 4); }, -1, 4.0 / 3.0 * kPi, 0.1},
      {"wedge",
       [] {
         return meshes::Wedge({2, 1, 3});
       },
       8, 3.0, 1e-5},
      // Six faces, twelve chamfers, eight corners; the box less a prism along
      // each edge and five sixths of a bevel's cube at each corner.
      {"beveled box",
       [] {
         return meshes::BeveledBox({2, 3, 4}, 0.25f);
       },
       6 * 2 + 12 * 2 + 8, 24.0 - 0.03125 * 30.0 - 8.0 * 5.0 / 6.0 * 0.015625, 1e-4},
  };
  for (const SolidCase& c : cases) {
    SCOPED_TRACE(c.name);
    MeshPtr m = c.build();
    if (c.triangles >= 0) {
      EXPECT_EQ(m->triangleCount(), c.triangles);
    }
    EXPECT_EQ(m->vertices.size(), m->indices.size()) << "flat shading: three own vertices per face";
    EXPECT_TRUE(IsClosedAndConsistent(*m));
    EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance);
    ExpectFlatNormals(*m);
  }
}

TEST(MeshBuilder, PlaneFacesUpAndCoversItsSize) {
  MeshPtr m = meshes::Plane({10, 6}, 4);
  EXPECT_EQ(m->triangleCount(), 4 * 4 * 2);
  ExpectFlatNormals(*m);
  double area = 0;
  for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
    Vec3 a = m->vertices[m->indices[i]].position, b = m->vertices[m->indices[i + 1]].position,
         c = m->vertices[m->indices[i + 2]].position;
    Vec3 n = Cross(b - a, c - a);
    EXPECT_GT(n.y, 0.0f);
    area += 0.5 * Length(n);
  }
  EXPECT_NEAR(area, 60.0, 1e-3);
  Bounds b = m->bounds();
  EXPECT_EQ(b.min, Vec3(-5, 0, -3));
  EXPECT_EQ(b.max, Vec3(5, 0, 3));
}

TEST(MeshBuilder, MergeKeepsSolidsClosedAndGroupsSubmeshes) {
  // A moved box in submesh 0, a scaled and a mirrored box in submesh 1: the
  // mirrored one must not come out inside out.
  std::vector<meshes::MergePiece> pieces = {
      {meshes::Box(), glm::translate(Mat4(1.0f), Vec3(5, 0, 0)), Vec4(1, 0, 0, 1), 0},
      {meshes::Box(), glm::scale(Mat4(1.0f), Vec3(2, 2, 2)), Vec4(1.0f), 1},
      {meshes::Box(), glm::scale(glm::translate(Mat4(1.0f), Vec3(-5, 0, 0)), Vec3(-1, 1, 1)), Vec4(1.0f), 1},
  };
  MeshPtr m = meshes::Merge(pieces);
  ASSERT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->subMesh(0).indexCount, 36u);
  EXPECT_EQ(m->subMesh(1).indexCount, 72u);
  EXPECT_EQ(m->subMesh(1).firstIndex, 36u);
  EXPECT_TRUE(IsClosedAndConsistent(*m));
  EXPECT_NEAR(SignedVolume(*m), 1.0 + 8.0 + 1.0, 1e-4);
  ExpectFlatNormals(*m);
  EXPECT_EQ(m->vertices[m->indices[0]].color, Vec4(1, 0, 0, 1));
  EXPECT_NEAR(m->bounds().max.x, 5.5f, 1e-5f);
}

}  // namespace
}  // namespace rb
