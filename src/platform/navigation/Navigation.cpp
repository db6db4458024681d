/*
 * Collects a scene's static geometry, builds a navigation mesh from it or reuses one from a
 * process-wide cache, and installs the result. During loading, three steps run in order and pass
 * their results through one shared job: collecting and installing touch the scene, while the build
 * step works on the job alone. The cache is a short list ordered by last use and guarded by a
 * mutex. Finished meshes are shared as const, so one mesh can serve several loads at once.
 */
#include "platform/navigation/Navigation.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshGeometry& geo, const NavMeshSettings& s,
                                              const std::function<void(float)>& progress, std::string* error);

namespace {

// FNV-1a over the bytes that decide the mesh.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of a value, so it suits only types without padding; here it gets integers
  // and floats.
  template <class T>
  void Add(const T& v) {
    Add(&v, sizeof(T));
  }
};

// Array lengths go in ahead of the vertices, indices and solids so that differently divided arrays
// do not feed the same bytes. collectStaticColliders is left out because it acts only through the
// collected geometry, and buildThreads is left out too, so changing it alone still finds the
// cached mesh. A new mesh-affecting setting must be added here, or stale meshes will be returned.
uint64_t HashOf(const NavMeshGeometry& geo, const NavMeshSettings& s) {
  Hasher h;
  h.Add(geo.vertices.size());
  h.Add(geo.vertices.data(), geo.vertices.size() * sizeof(Vec3));
  h.Add(geo.indices.size());
  h.Add(geo.indices.data(), geo.indices.size() * sizeof(int));
  h.Add(geo.walkable.data(), geo.walkable.size());
  h.Add(geo.solids.size());
  h.Add(geo.solids.data(), geo.solids.size() * sizeof(Mat4));
  for (float f :
       {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight, s.regionMinSize,
        s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    h.Add(f);
  for (int i : {s.tileSize, s.maxAgents, s.maxObstacles}) h.Add(i);
  return h.h;
}

// The counts are compared along with the hash, so a hash collision between geometries of different
// size is not mistaken for a match.
struct CacheEntry {
  uint64_t hash;
  size_t vertices, triangles;
  std::shared_ptr<const NavMeshData> data;
};

// The few most recent meshes; a game has a handful of scenes with a mesh.
constexpr size_t kCacheEntries = 8;
std::mutex gCacheMutex;
std::list<CacheEntry> gCache;
std::atomic<int> gBuilds{0};

std::shared_ptr<const NavMeshData> FindCached(uint64_t hash, const NavMeshGeometry& geo) {
  std::lock_guard lock(gCacheMutex);
  for (auto it = gCache.begin(); it != gCache.end(); ++it) {
    if (it->hash == hash && it->vertices == geo.vertices.size() &&
        it->triangles == static_cast<size_t>(geo.triangleCount())) {
      // Moving the hit to the front keeps the list in order of use, so the entry dropped from the
      // back is the one unused for longest. splice relinks the node without copying it.
      gCache.splice(gCache.begin(), gCache, it);
      return gCache.front().data;
    }
  }
  return nullptr;
}

void Remember(uint64_t hash, const NavMeshGeometry& geo, std::shared_ptr<const NavMeshData> data) {
  std::lock_guard lock(gCacheMutex);
  gCache.push_front({hash, geo.vertices.size(), static_cast<size_t>(geo.triangleCount()), std::move(data)});
  // The ninth entry pushes out the last one. Its mesh lives on for as long as someone else holds
  // the pointer.
  if (gCache.size() > kCacheEntries) gCache.pop_back();
}

// What the three load steps hand each other.
struct BuildJob {
  NavMeshSettings settings;
  NavMeshGeometry geometry;
  std::shared_ptr<const NavMeshData> data;
  std::string error;
};

}  // namespace

namespace Navigation {

// A static solid collider's triangles: the physics scene's level geometry.
static void AppendCollider(const Collider& c, NavMeshGeometry& geo) {
  const Mat4& world = c.transform().localToWorldMatrix();
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    std::vector<int> tris(mesh->indices().begin(), mesh->indices().end());
    // Mesh and box colliders go in as walkable, leaving the build to decide by slope what becomes
    // floor.
    geo.AddMesh(mesh->vertices(), tris, world, true);
  } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    geo.AddBox(world * TRS(box->center(), kIdentity, box->size()), true);
  } else {
    // Round shapes stand in as blocks the size of their bounds.
    Vec3 lo, hi;
    c.GetWorldBounds(lo, hi);
    geo.AddBox(TRS((lo + hi) * 0.5f, kIdentity, hi - lo), false);
  }
}

// A collider under an enabled Rigidbody moves with it. Asked while the scene is
// still loading, so it does not wait for the objects to be woken.
static bool OnABody(const Collider& c) {
  // The walk starts at the collider's own object and goes up to the root, so a body on any
  // ancestor counts.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
      if (b->enabled() && t->gameObject().activeInHierarchy()) return true;
  return false;
}

// Inactive and destroyed objects are passed over, and geometry is appended in scene order. That
// order enters the hash, so the same objects listed differently count as new geometry.
NavMeshGeometry CollectGeometry(const Scene& scene, bool includeStaticColliders) {
  NavMeshGeometry geo;
  for (const auto& go : scene.objects()) {
    if (go->destroyed() || !go->activeInHierarchy()) continue;
    std::vector<NavMeshSource*> sources = go->GetComponents<NavMeshSource>();
    for (NavMeshSource* src : sources)
      if (src->enabled()) src->AppendTo(geo);
    // Any source on the object, even a disabled one, keeps its colliders out, so disabling a
    // source does not bring them back in.
    if (!includeStaticColliders || !sources.empty()) continue;
    for (Collider* c : go->GetComponents<Collider>())
      if (c->enabled() && !c->isTrigger() && !OnABody(*c)) AppendCollider(*c, geo);
  }
  return geo;
}

// The cache lock is not held while building, so two threads that miss on the same geometry both
// build it; each result is valid and the later one is found first. On a hit, *error is left
// untouched.
std::shared_ptr<const NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                         const std::function<void(float)>& progress, std::string* error) {
  uint64_t hash = HashOf(geometry, settings);
  if (auto cached = FindCached(hash, geometry)) {
    if (progress) progress(1.0f);
    return cached;
  }
  std::shared_ptr<NavMeshData> built = BuildNavMeshData(geometry, settings, progress, error);
  // A failure is not remembered, so the next call with the same input tries again.
  if (!built) return nullptr;
  // The hash is set before the mesh is shared through the cache, where it can be reached only as
  // const.
  built->hash = hash;
  ++gBuilds;
  Remember(hash, geometry, built);
  return built;
}

int buildCount() { return gBuilds.load(); }

// Meshes already installed stay alive through their own pointers, and the build count is not
// reset.
void ClearCache() {
  std::lock_guard lock(gCacheMutex);
  gCache.clear();
}

// Call it after the scene's sources are set up or at least before the steps run, since geometry is
// read only when the first step executes. Each step holds the job by shared pointer, so the job
// outlives this call.
void AddBuildSteps(Scene& scene, const NavMeshSettings& settings) {
  auto job = std::make_shared<BuildJob>();
  job->settings = settings;
  Scene* target = &scene;  // the steps belong to this scene and die with it
  scene.AddLoadStep({"navigation: collect geometry", 0.1f, false, [job, target](std::atomic<float>& p) {
                       job->geometry = CollectGeometry(*target, job->settings.collectStaticColliders);
                       p = 1.0f;
                     }});
  // This step runs on a worker and does not capture the scene, which keeps scene access in the
  // other two.
  scene.AddLoadStep({"navigation: build mesh", 3.0f, true, [job](std::atomic<float>& p) {
                       job->data = Build(
                           job->geometry, job->settings, [&p](float v) { p = v; }, &job->error);
                       job->geometry = {};  // no longer needed; free it on the worker
                       p = 1.0f;
                     }});
  scene.AddLoadStep({"navigation: install mesh", 0.1f, false, [job, target](std::atomic<float>& p) {
                       // A failed build does not stop the load: the reason is logged and the scene
                       // goes on without a mesh.
                       if (job->data) {
                         target->System<NavigationWorld>().Install(job->data);
                       } else {
                         log::Error("navigation mesh of scene \"" + target->name() + "\" not built: " + job->error);
                         target->System<NavigationWorld>();  // agents still find a world, just no mesh
                       }
                       // The job lives as long as the steps do, so it gives up its hold on the
                       // mesh here.
                       job->data.reset();
                       p = 1.0f;
                     }});
}

}  // namespace Navigation
}  // namespace rb
