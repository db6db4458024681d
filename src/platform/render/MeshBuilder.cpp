/*
 * Generates primitive meshes centred on the origin and merges existing meshes into one. Boxes,
 * wedges and solids of revolution go through Builder, which gives each triangle three vertices of
 * its own and settles its winding from an outward direction, so callers only have to list corners
 * in order round a face. Cylinder, Cone, Sphere and Capsule differ just in the profile they hand
 * to Revolve. Plane writes its vertices directly, and Merge copies transformed ones.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>

namespace rb::meshes {

namespace {

// Collects flat-shaded triangles. Each triangle is wound so that its normal
// points along `outward`, whatever order the caller listed its corners in.
class Builder {
 public:
  explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

  void Tri(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1}) {
    Vec3 n = Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area. Returning before anything is stored
    // means a collapsed triangle leaves no stray vertices, and callers rely on this to pass
    // collapsed faces freely.
    if (LengthSquared(n) < 1e-12f) return;  // degenerate (a pole of a sphere)
    if (Dot(n, outward) < 0.0f) {
      // Swapping two corners reverses the winding; their texture coordinates go with them so the
      // image stays in place.
      std::swap(b, c);
      std::swap(ub, uc);
      n = -n;
    }
    n = Normalized(n);
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    mesh_->vertices.push_back({a, n, ua, Vec4(1.0f)});
    mesh_->vertices.push_back({b, n, ub, Vec4(1.0f)});
    mesh_->vertices.push_back({c, n, uc, Vec4(1.0f)});
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
  }
  // Quad a b c d going round its edge.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    // Both halves share the diagonal a-c, and the texture coordinates run from (0, 0) at a to (1,
    // 1) at c.
    Tri(a, b, c, outward, {0, 0}, {1, 0}, {1, 1});
    Tri(a, c, d, outward, {0, 0}, {1, 1}, {0, 1});
  }
  MeshPtr Done() { return mesh_; }

 private:
  MeshPtr mesh_;
};

Vec3 Centroid(Vec3 a, Vec3 b, Vec3 c) { return (a + b + c) / 3.0f; }

Vec3 Ring(float radius, float angle, float y) { return Vec3(radius * std::cos(angle), y, radius * std::sin(angle)); }

// A closed convex surface of revolution about Y through the given (radius, y)
// profile from bottom to top; zero radii close the ends. Every face points away
// from `inside`, a point inside the solid.
MeshPtr Revolve(std::string name, const std::vector<Vec2>& profile, int segments, Vec3 inside) {
  Builder b(std::move(name));
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      Vec3 p00 = Ring(profile[r].x, a0, profile[r].y), p01 = Ring(profile[r].x, a1, profile[r].y);
      Vec3 p10 = Ring(profile[r + 1].x, a0, profile[r + 1].y), p11 = Ring(profile[r + 1].x, a1, profile[r + 1].y);
      auto outward = [&](Vec3 a, Vec3 bb, Vec3 c) { return Centroid(a, bb, c) - inside; };
      // Where a profile radius is zero, two of the four corners coincide and Tri drops one of the
      // two triangles. A cylinder of 12 segments thus gets 12 triangles for each cap and 24 for
      // the wall.
      b.Tri(p00, p01, p11, outward(p00, p01, p11));
      b.Tri(p00, p11, p10, outward(p00, p11, p10));
    }
  }
  return b.Done();
}

}  // namespace

MeshPtr Box(Vec3 size) {
  Builder b("Box");
  Vec3 h = size * 0.5f;
  auto P = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
  b.Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), vec3::forward);
  b.Quad(P(1, -1, -1), P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), vec3::back);
  b.Quad(P(1, -1, 1), P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), vec3::right);
  b.Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), vec3::left);
  b.Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), vec3::up);
  b.Quad(P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), vec3::down);
  return b.Done();
}

MeshPtr BeveledBox(Vec3 size, float bevel) {
  Builder b("BeveledBox");
  Vec3 h = size * 0.5f;
  // At most a third of the shortest side, so a flat strip remains on each face: a side of 1 with
  // bevel 0.5 is cut to 0.333 and keeps a middle third. With bevel 0 the chamfers and corners
  // collapse and Tri drops them, leaving a plain box.
  float e = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3.0f);
  Vec3 in = h - Vec3(e);  // the flat part of each face reaches this far
  // A point on the surface by the signs of the faces it lies towards; 0 for
  // an axis it does not: (1, 0, 0) on the +X face, with the other two inset.
  auto corner = [&](float x, float y, float z, int out) {
    Vec3 p(x * in.x, y * in.y, z * in.z);
    // Only the axis `out` reaches the full half size. For a unit cube with bevel 0.1, corner(1, 1,
    // 1, 0) is (0.5, 0.4, 0.4), and out = 1 or 2 gives the other two points of that corner's
    // triangle.
    p[out] = (out == 0 ? x : out == 1 ? y : z) * h[out];
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      // The flat face.
      Vec3 n(0.0f);
      n[axis] = s;
      Vec3 q[4];
      // The sign pairs walk round the face's edge, the order Quad needs.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        Vec3 signs(0.0f);
        signs[axis] = s;
        signs[u] = su[i];
        signs[v] = sv[i];
        q[i] = corner(signs.x, signs.y, signs.z, axis);
      }
      b.Quad(q[0], q[1], q[2], q[3], n);
      // The chamfer along its edge with the next face round (each edge once).
      for (float t : {-1.0f, 1.0f}) {
        // Each axis is paired only with the next one: three pairs times four sign combinations
        // make the box's 12 edges.
        Vec3 signs(0.0f);
        signs[axis] = s;
        signs[u] = t;
        Vec3 outward = Normalized(signs);
        Vec3 a0 = signs, a1 = signs;
        a0[v] = -1.0f;
        a1[v] = 1.0f;
        // Two points on the `axis` face, then back along the `u` face, so the four corners form a
        // loop and not a bow tie.
        b.Quad(corner(a0.x, a0.y, a0.z, axis), corner(a1.x, a1.y, a1.z, axis), corner(a1.x, a1.y, a1.z, u),
               corner(a0.x, a0.y, a0.z, u), outward);
      }
    }
  }
  // The eight corner triangles.
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) b.Tri(corner(x, y, z, 0), corner(x, y, z, 1), corner(x, y, z, 2), Vec3(x, y, z));
  return b.Done();
}

MeshPtr Cylinder(float radius, float height, int segments) {
  float h = height * 0.5f;
  // The profile starts and ends on the axis, so the caps come from the same loop as the wall.
  return Revolve("Cylinder", {{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments, Vec3(0.0f));
}

MeshPtr Cone(float radius, float height, int segments) {
  float h = height * 0.5f;
  // The reference point lies a quarter of the height above the base, inside the solid.
  return Revolve("Cone", {{0, -h}, {radius, -h}, {0, h}}, segments, Vec3(0.0f, -h * 0.5f, 0.0f));
}

MeshPtr Sphere(float radius, int segments, int rings) {
  // A single ring would leave only the two poles, and every triangle would collapse.
  rings = std::max(rings, 2);
  std::vector<Vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    float t = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({radius * std::cos(t), radius * std::sin(t)});
  }
  // The cosine of a rounded quarter turn is not exactly zero; setting the radii to zero makes the
  // pole points coincide.
  profile.front().x = profile.back().x = 0.0f;
  return Revolve("Sphere", profile, segments, Vec3(0.0f));
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
  capRings = std::max(capRings, 1);
  // Height includes both caps: radius 0.5 and height 2 give a straight part from -0.5 to 0.5. A
  // height below twice the radius gives a sphere.
  float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<Vec2> profile;
  for (int r = 0; r <= capRings; ++r) {
    float t = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(t), -half + radius * std::sin(t)});
  }
  // The equator is listed again at +half, so the step between the two equators forms the straight
  // wall. When half is 0 that band has no height and Tri drops it.
  for (int r = 0; r <= capRings; ++r) {
    float t = (kPi / 2) * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({radius * std::cos(t), half + radius * std::sin(t)});
  }
  profile.front().x = profile.back().x = 0.0f;
  return Revolve("Capsule", profile, segments, Vec3(0.0f));
}

MeshPtr Plane(Vec2 size, int cells) {
  cells = std::max(cells, 1);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Plane";
  Vec2 h = size * 0.5f;
  float step = 1.0f / static_cast<float>(cells);
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Texture coordinates run from 0 to 1 over the whole plane, not per cell; size.y is the
      // extent along Z.
      float u0 = static_cast<float>(x) * step, u1 = u0 + step;
      float v0 = static_cast<float>(z) * step, v1 = v0 + step;
      auto P = [&](float u, float v) { return Vec3(-h.x + u * size.x, 0.0f, -h.y + v * size.y); };
      uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
      mesh->vertices.push_back({P(u0, v0), vec3::up, {u0, v0}, Vec4(1.0f)});
      mesh->vertices.push_back({P(u0, v1), vec3::up, {u0, v1}, Vec4(1.0f)});
      mesh->vertices.push_back({P(u1, v1), vec3::up, {u1, v1}, Vec4(1.0f)});
      mesh->vertices.push_back({P(u1, v0), vec3::up, {u1, v0}, Vec4(1.0f)});
      // Clockwise seen from above (+Y) in the left-handed world.
      mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  return mesh;
}

MeshPtr Wedge(Vec3 size) {
  Builder b("Wedge");
  Vec3 h = size * 0.5f;
  Vec3 c(0.0f, -h.y / 3.0f, -h.z / 3.0f);  // inside the solid
  Vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
  Vec3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
  // The outward direction runs from the inner point c to the middle of the face, which also suits
  // the tilted slope.
  auto quad = [&](Vec3 a, Vec3 bb, Vec3 cc, Vec3 d) { b.Quad(a, bb, cc, d, (a + bb + cc + d) * 0.25f - c); };
  quad(bl, br, fr, fl);  // floor
  quad(bl, br, tr, tl);  // back wall
  quad(tl, tr, fr, fl);  // slope
  b.Tri(bl, tl, fl, vec3::left);
  b.Tri(br, tr, fr, vec3::right);
  return b.Done();
}

MeshPtr Merge(const std::vector<MergePiece>& pieces) {
  int subCount = 1;
  // Pieces without a mesh count here too, so the submesh numbers they name still exist in the
  // result.
  for (const MergePiece& p : pieces) subCount = std::max(subCount, p.subMesh + 1);
  std::vector<std::vector<uint32_t>> perSub(static_cast<size_t>(subCount));
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Merged";
  for (const MergePiece& p : pieces) {
    if (!p.mesh) continue;
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale: with
    // scale (2, 1, 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
    Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(p.transform)));
    // Mirroring one axis gives a negative determinant; mirroring two is a rotation and keeps the
    // winding.
    bool mirrored = glm::determinant(Mat3(p.transform)) < 0.0f;
    uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
    for (const Vertex& v : p.mesh->vertices) {
      Vertex out = v;
      out.position = Vec3(p.transform * Vec4(v.position, 1.0f));
      out.normal = Normalized(normalMatrix * v.normal);
      out.color = v.color * p.tint;
      mesh->vertices.push_back(out);
    }
    // A piece's triangles all go to the one submesh it names, whatever submeshes its own mesh has;
    // a negative number counts as 0.
    auto& dst = perSub[static_cast<size_t>(std::max(p.subMesh, 0))];
    for (size_t i = 0; i + 2 < p.mesh->indices.size(); i += 3) {
      uint32_t a = base + p.mesh->indices[i], b = base + p.mesh->indices[i + 1], c = base + p.mesh->indices[i + 2];
      // A mirroring matrix turns the winding inside out; swap to keep fronts out.
      if (mirrored) std::swap(b, c);
      dst.insert(dst.end(), {a, b, c});
    }
  }
  for (auto& list : perSub) {
    // The range is recorded before its indices are appended, so its start is the current size:
    // lists of 6 and 3 give {0, 6} and {6, 3}. An empty list still gets an entry, which keeps
    // submesh numbers aligned with materials.
    mesh->submeshes.push_back({static_cast<uint32_t>(mesh->indices.size()), static_cast<uint32_t>(list.size())});
    mesh->indices.insert(mesh->indices.end(), list.begin(), list.end());
  }
  return mesh;
}

}  // namespace rb::meshes
