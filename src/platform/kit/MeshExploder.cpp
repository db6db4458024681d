/*
 * Breaks an object's meshes into separate rigid bodies that fade and remove themselves. Explode
 * collects world-space triangles with Gather, splits them with Subdivide when there are too few,
 * buckets them with Group when there are too many, and has ShardMesh build a solid around each
 * bucket. From then on each shard runs alone: its MeshFragment counts its age, fades the shard's
 * own material and destroys it.
 */
#include "platform/kit/MeshExploder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

namespace {

constexpr float kMinShardEdge = 0.35f;  // triangles are not split below this
// Smallest box side, so a thin shard does not get a nearly flat collider.
constexpr float kMinColliderSize = 0.05f;

struct WorldTriangle {
  std::array<Vec3, 3> p;
  MaterialPtr material;

  Vec3 centroid() const { return (p[0] + p[1] + p[2]) / 3.0f; }
  Vec3 normal() const { return Normalized(Cross(p[1] - p[0], p[2] - p[0])); }
  float area() const { return 0.5f * Length(Cross(p[1] - p[0], p[2] - p[0])); }
  // Returns i for the edge from p[i] to p[(i + 1) % 3]; on a tie the first edge wins.
  int longestEdge() const {
    float best = -1.0f;
    int edge = 0;
    for (int i = 0; i < 3; ++i) {
      float len = Distance(p[static_cast<size_t>(i)], p[static_cast<size_t>((i + 1) % 3)]);
      if (len > best) best = len, edge = i;
    }
    return edge;
  }
  float longestEdgeLength() const {
    int e = longestEdge();
    return Distance(p[static_cast<size_t>(e)], p[static_cast<size_t>((e + 1) % 3)]);
  }
};

void Gather(const MeshRenderer& renderer, std::vector<WorldTriangle>& out) {
  const Mesh& mesh = *renderer.mesh;
  const Mat4& toWorld = renderer.transform().localToWorldMatrix();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const SubMesh sub = mesh.subMesh(s);
    const Material* drawn = renderer.MaterialFor(s);
    // One copy per submesh, shared by its triangles; a submesh without a material gets plain grey.
    MaterialPtr material = drawn ? std::make_shared<Material>(*drawn) : MakeMaterial(Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The bound drops an incomplete last triangle: with 7 indices only those at offsets 0 and 3
    // are read.
    for (uint32_t i = sub.firstIndex; i + 2 < sub.firstIndex + sub.indexCount; i += 3) {
      WorldTriangle t;
      for (size_t k = 0; k < 3; ++k) {
        const Vec3& local = mesh.vertices[mesh.indices[i + k]].position;
        t.p[k] = Vec3(toWorld * Vec4(local, 1.0f));
      }
      // Slivers with almost no area have no usable normal, which ShardMesh needs for the
      // thickness.
      if (t.area() > 1e-6f) {
        t.material = material;
        out.push_back(std::move(t));
      }
    }
  }
}

// Splits the largest triangles at the middle of their longest edge until there
// are enough pieces or every piece is already small.
void Subdivide(std::vector<WorldTriangle>& tris, size_t target) {
  // Each pass adds exactly one triangle, so the target is never overshot; a list already at or
  // above it is left as it is.
  while (tris.size() < target) {
    auto largest = std::max_element(tris.begin(), tris.end(),
                                    [](const WorldTriangle& a, const WorldTriangle& b) { return a.area() < b.area(); });
    if (largest == tris.end() || largest->longestEdgeLength() < kMinShardEdge) return;
    WorldTriangle t = *largest;
    int e = t.longestEdge();
    size_t a = static_cast<size_t>(e), b = static_cast<size_t>((e + 1) % 3), c = static_cast<size_t>((e + 2) % 3);
    Vec3 mid = (t.p[a] + t.p[b]) * 0.5f;
    // Both halves keep the original winding, so they face the same way.
    WorldTriangle first = t, second = t;
    first.p = {t.p[a], mid, t.p[c]};
    second.p = {mid, t.p[b], t.p[c]};
    *largest = std::move(first);
    // This must come last: push_back may reallocate the vector and leave the iterator dangling.
    tris.push_back(std::move(second));
  }
}

// Buckets the triangles into at most `groups` spatial cells.
std::vector<std::vector<WorldTriangle>> Group(std::vector<WorldTriangle>& tris, size_t groups) {
  std::vector<std::vector<WorldTriangle>> out;
  // Few enough triangles become one shard each, with no grid.
  if (tris.size() <= groups) {
    for (auto& t : tris) out.push_back({std::move(t)});
    return out;
  }
  Vec3 lo(1e30f), hi(-1e30f);
  for (const auto& t : tris) {
    Vec3 c = t.centroid();
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // Cells per side, rounded down so that n cubed stays within the budget: 24 groups give n = 2 and
  // at most 8 shards.
  int n = std::max(1, static_cast<int>(std::floor(std::cbrt(static_cast<double>(groups)))));
  // The floor avoids dividing by zero when all the centroids lie in one plane.
  Vec3 extent = glm::max(hi - lo, Vec3(1e-4f));
  std::vector<std::vector<WorldTriangle>> cells(static_cast<size_t>(n * n * n));
  for (auto& t : tris) {
    Vec3 f = (t.centroid() - lo) / extent;
    // A centroid on the upper bound has f.x = 1, which would give cell n, so it is pulled back to
    // n - 1.
    int x = std::min(n - 1, static_cast<int>(f.x * static_cast<float>(n)));
    int y = std::min(n - 1, static_cast<int>(f.y * static_cast<float>(n)));
    int z = std::min(n - 1, static_cast<int>(f.z * static_cast<float>(n)));
    cells[static_cast<size_t>((x * n + y) * n + z)].push_back(std::move(t));
  }
  for (auto& cell : cells)
    if (!cell.empty()) out.push_back(std::move(cell));
  return out;
}

// Adds one triangle to the mesh, wound so that it faces away from `inside`.
void AddFace(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, const Vec3& inside) {
  Vec3 n = Cross(b - a, c - a);
  // A negative dot product means that the normal points towards the inside; swapping two corners
  // turns the face round.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) std::swap(b, c);
  auto base = static_cast<uint32_t>(mesh.vertices.size());
  for (const Vec3& p : {a, b, c}) {
    Vertex v;
    v.position = p;
    mesh.vertices.push_back(v);
  }
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// A closed shard: each triangle becomes a thin prism pushed inward along its normal.
MeshPtr ShardMesh(const std::vector<WorldTriangle>& tris, const Vec3& origin, float thickness) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Shard";
  for (const auto& t : tris) {
    Vec3 n = t.normal();
    std::array<Vec3, 3> front, back;
    for (size_t k = 0; k < 3; ++k) {
      front[k] = t.p[k] - origin;
      // The outer face stays where the surface was, and the thickness goes inward.
      back[k] = front[k] - n * thickness;
    }
    Vec3 inside = (front[0] + front[1] + front[2] + back[0] + back[1] + back[2]) / 6.0f;
    AddFace(*mesh, front[0], front[1], front[2], inside);
    AddFace(*mesh, back[0], back[2], back[1], inside);
    // Each edge gets a side wall of two triangles. With the two caps that makes 8 faces and 24
    // vertices per source triangle, none shared, so flat normals stay separate.
    for (size_t k = 0; k < 3; ++k) {
      size_t j = (k + 1) % 3;
      AddFace(*mesh, front[k], front[j], back[j], inside);
      AddFace(*mesh, front[k], back[j], back[k], inside);
    }
  }
  mesh->RecalculateFlatNormals();
  return mesh;
}

// Picks points in a cube and rejects those outside the unit sphere, so directions do not crowd
// towards the corners. Very short vectors are rejected too, and after 8 misses the result is
// straight up.
Vec3 RandomUnit() {
  for (int i = 0; i < 8; ++i) {
    Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    if (LengthSquared(v) > 0.01f && LengthSquared(v) <= 1.0f) return Normalized(v);
  }
  return vec3::up;
}

}  // namespace

std::vector<GameObject*> MeshExploder::Explode(GameObject& object) {
  std::vector<GameObject*> shards;
  if (!object.activeInHierarchy() || object.destroyed()) return shards;

  // Exists only to supply the default tuning; it is not attached to any object.
  MeshExploder defaults;
  const MeshExploder* tuning = object.GetComponent<MeshExploder>();
  if (!tuning) tuning = &defaults;

  std::vector<WorldTriangle> tris;
  Vec3 lo(1e30f), hi(-1e30f);
  for (MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
    if (!renderer->enabled() || !renderer->mesh) continue;
    Gather(*renderer, tris);
  }
  Vec3 inherited(0.0f);
  if (auto* body = object.GetComponentInParent<Rigidbody>()) inherited = body->velocity();
  // Happens even when no triangles were found, so such an object is still hidden and the list
  // comes back empty. A second call then stops at the activity check above.
  object.SetActive(false);
  if (tris.empty()) return shards;

  for (const auto& t : tris)
    for (const Vec3& p : t.p) lo = glm::min(lo, p), hi = glm::max(hi, p);
  // Middle of the bounding box of all triangles, not the object's pivot; shards fly away from
  // here.
  const Vec3 centre = (lo + hi) * 0.5f;

  // At least 1, because a negative count would turn into a huge size_t.
  const size_t budget = static_cast<size_t>(std::max(1, tuning->maxFragments));
  Subdivide(tris, budget);
  auto groups = Group(tris, budget);

  for (auto& group : groups) {
    // The mean of the centroids becomes the shard's position, and ShardMesh stores its vertices
    // relative to it.
    Vec3 origin(0.0f);
    for (const auto& t : group) origin += t.centroid();
    origin /= static_cast<float>(group.size());

    GameObject& shard = CreateGameObject(object.name() + " Shard");
    // Kept inactive until its components are set up, then switched on before the launch velocities
    // are set.
    shard.SetActive(false);
    shard.SetLayer(Physics::kIgnoreRaycastLayer);  // weapons' rays pass through debris
    shard.transform().SetPosition(origin);
    MeshPtr mesh = ShardMesh(group, origin, tuning->thickness);
    // Its own copy of the material: each shard fades on its own.
    shard.AddComponent<MeshRenderer>(mesh, group.front().material->Clone());

    Bounds bounds = mesh->bounds();
    auto& box = shard.AddComponent<BoxCollider>();
    box.SetCenter(bounds.center());
    box.SetSize(glm::max(bounds.size(), Vec3(kMinColliderSize)));
    auto& body = shard.AddComponent<Rigidbody>();
    body.SetMass(tuning->fragmentMass);
    body.SetDrag(0.1f);
    body.SetAngularDrag(0.5f);

    auto& fragment = shard.AddComponent<MeshFragment>();
    fragment.lingerTime = tuning->lingerTime;
    fragment.fadeTime = tuning->fadeTime;

    shard.SetActive(true);
    Vec3 away = origin - centre;
    // A shard right at the centre, such as the only one of a flat triangle, may have no outward
    // direction, so it gets a random one.
    Vec3 dir = LengthSquared(away) > 1e-6f ? Normalized(away) : RandomUnit();
    // With the defaults the outward part is 6.3 to 11.7 and the lift 2.4 to 4.8, on top of the
    // velocity the object already had.
    body.SetVelocity(inherited + dir * (tuning->explosionSpeed * Random::Range(0.7f, 1.3f)) +
                     vec3::up * (tuning->upwardSpeed * Random::Range(0.6f, 1.2f)));
    body.SetAngularVelocity(RandomUnit() * (tuning->spinSpeed * Random::Range(0.3f, 1.0f)));
    shards.push_back(&shard);
  }
  return shards;
}

// With a linger of 1.5 and a fade of 1, age 2 gives 0.5. The fadeTime test avoids dividing by
// zero.
float MeshFragment::opacity() const {
  if (age <= lingerTime) return 1.0f;
  if (fadeTime <= 0.0f) return 0.0f;
  return Clamp01(1.0f - (age - lingerTime) / fadeTime);
}

void MeshFragment::Update() {
  age += Time::deltaTime();
  if (age > lingerTime) {
    if (auto* renderer = GetComponent<MeshRenderer>()) {
      if (MaterialPtr material = renderer->sharedMaterial()) {
        // The first alpha is kept once, with -1 meaning not read yet. Reading it again each frame
        // would multiply an already faded value and speed up the fade.
        if (startAlpha_ < 0.0f) startAlpha_ = material->color.a;
        material->transparent = true;
        material->color.a = startAlpha_ * opacity();
      }
    }
  }
  // Outside the renderer checks, so a shard without a renderer or material is removed as well.
  if (age >= lingerTime + fadeTime) Destroy(gameObject());
}

}  // namespace rb
