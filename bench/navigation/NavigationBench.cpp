// Navigation costs: building the mesh of an arena and of a 1 km x 1 km city
// block grid (fresh builds, the cache cleared each time; wall time, the build
// runs on up to 4 threads, and once on one), and one crowd update with 10, 50
// and 200 agents chasing a moving target around obstacles; then our crowd
// against a bare dtCrowd of the same agents, timed in turns (the ratio).
//
//   bench_navigation --benchmark_filter=Build   (mesh builds only)
#include <benchmark/benchmark.h>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>

#include "common/SideBySide.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavRuntime.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationWorld.h"

namespace rb {
namespace {

// 120 x 120 floor, a ring of walls and crates: the size of a mission arena.
NavMeshGeometry ArenaGeometry() {
  NavMeshGeometry geo;
  geo.AddPlane(TRS(Vec3(0.0f), kIdentity, Vec3(120.0f, 1.0f, 120.0f)), true);
  for (int i = 0; i < 24; ++i) {
    float a = i * 2.0f * kPi / 24.0f;
    Vec3 at(std::cos(a) * 35.0f, 1.5f, std::sin(a) * 35.0f);
    geo.AddBox(TRS(at, AngleAxis(a * kRad2Deg, vec3::up), Vec3(6.0f, 3.0f, 1.0f)), false);
  }
  for (int x = -4; x <= 4; ++x)
    for (int z = -4; z <= 4; ++z)
      if ((x + z) % 3 == 0)
        geo.AddBox(TRS(Vec3(x * 12.0f + 3.0f, 1.0f, z * 12.0f - 2.0f), kIdentity, Vec3(2.0f)), false);
  return geo;
}

// 1 km x 1 km: 40 m blocks with 10 m streets, each block a walkable plaza with
// four buildings, some of them with walkable flat roofs reached by ramps.
NavMeshGeometry CityGeometry() {
  NavMeshGeometry geo;
  geo.AddPlane(TRS(Vec3(0.0f), kIdentity, Vec3(1000.0f, 1.0f, 1000.0f)), true);
  const float pitch = 50.0f;
  for (int bx = 0; bx < 20; ++bx) {
    for (int bz = 0; bz < 20; ++bz) {
      Vec3 c(-500.0f + pitch * (bx + 0.5f), 0.0f, -500.0f + pitch * (bz + 0.5f));
      // Kerb: a low walkable slab the agents step onto.
      geo.AddBox(TRS(c + Vec3(0.0f, 0.1f, 0.0f), kIdentity, Vec3(40.0f, 0.2f, 40.0f)), true);
      for (int k = 0; k < 4; ++k) {
        Vec3 off((k & 1) ? 9.0f : -9.0f, 0.0f, (k & 2) ? 9.0f : -9.0f);
        float h = 8.0f + static_cast<float>((bx * 7 + bz * 3 + k) % 5) * 6.0f;
        geo.AddBox(TRS(c + off + Vec3(0.0f, h * 0.5f, 0.0f), kIdentity, Vec3(14.0f, h, 14.0f)), false);
      }
    }
  }
  return geo;
}

void BuildMesh(benchmark::State& state, const NavMeshGeometry& geo, int threads = 0) {
  NavMeshSettings settings;
  settings.buildThreads = threads;
  int tiles = 0, polys = 0;
  for (auto _ : state) {
    Navigation::ClearCache();
    std::string error;
    auto data = Navigation::Build(geo, settings, {}, &error);
    if (!data) {
      state.SkipWithError(error.c_str());
      return;
    }
    tiles = data->tileCount();
    polys = data->polygonCount;
    benchmark::DoNotOptimize(data);
  }
  state.counters["tiles"] = tiles;
  state.counters["polygons"] = polys;
  state.counters["triangles"] = geo.triangleCount();
}

void BM_BuildArena(benchmark::State& state) { BuildMesh(state, ArenaGeometry()); }
void BM_BuildCity1km(benchmark::State& state) { BuildMesh(state, CityGeometry()); }
BENCHMARK(BM_BuildArena)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_BuildCity1kmOneThread(benchmark::State& state) { BuildMesh(state, CityGeometry(), 1); }
BENCHMARK(BM_BuildCity1km)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BuildCity1kmOneThread)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One navigation phase (obstacles, crowd update, transform writes) per frame,
// with every agent re-targeted at a target circling the arena, as chasing
// enemies do each frame.
// `count` chasers on rings round the arena's middle, at a few speeds.
std::vector<NavMeshAgent*> PlaceChasers(int count) {
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    float a = i * 2.0f * kPi / count;
    float r = 20.0f + static_cast<float>(i % 5) * 6.0f;
    GameObject& go = CreateGameObject("Chaser");
    go.transform().SetPosition({std::cos(a) * r, 0.0f, std::sin(a) * r});
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.speed = 6.0f + static_cast<float>(i % 3);
    agent.stoppingDistance = 4.0f;
    agents.push_back(&agent);
  }
  return agents;
}

void BM_CrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately("Arena", [](Scene&) {});
  NavigationWorld& world = scene.System<NavigationWorld>();
  if (!world.Install(Navigation::Build(ArenaGeometry(), {}))) {
    state.SkipWithError("the arena mesh did not build");
    return;
  }
  std::vector<NavMeshAgent*> agents = PlaceChasers(count);
  for (int i = 0; i < 4; ++i) {
    GameObject& go = CreateGameObject("Truck");
    go.transform().SetPosition({-20.0f + i * 13.0f, 1.0f, 10.0f});
    go.AddComponent<NavMeshObstacle>().size = Vec3(4.0f, 2.0f, 2.0f);
  }
  engine.Frame(1.0f / 60.0f);
  const float dt = 1.0f / 60.0f;
  float t = 0.0f;
  for (auto _ : state) {
    t += dt;
    Vec3 target(std::cos(t * 0.3f) * 40.0f, 0.0f, std::sin(t * 0.3f) * 40.0f);
    for (NavMeshAgent* a : agents) a->SetDestination(target);
    world.AfterUpdate(dt);
  }
  int onMesh = 0;
  for (NavMeshAgent* a : agents) onMesh += a->isOnNavMesh() ? 1 : 0;
  state.counters["agents_on_mesh"] = onMesh;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The bare reference of a build: Recast's one-tile pipeline over the same
// triangles and settings, on one thread, as a minimal game would call it
// (walkable triangles by their flag and slope, no solids, no tile cache).
bool BareRecastBuild(const NavMeshGeometry& geo, const NavMeshSettings& s) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance * cfg.cs;
  cfg.detailSampleMaxError = s.detailSampleMaxError * cfg.ch;
  Vec3 lo = geo.boundsMin(), hi = geo.boundsMax();
  rcVcopy(cfg.bmin, &lo.x);
  rcVcopy(cfg.bmax, &hi.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  const float* verts = &geo.vertices[0].x;
  const int nverts = static_cast<int>(geo.vertices.size()), ntris = geo.triangleCount();
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geo.indices.data(), ntris, areas.data());
  for (int i = 0; i < ntris; ++i)
    if (!geo.walkable[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
            rcRasterizeTriangles(&ctx, verts, nverts, geo.indices.data(), areas.data(), ntris, *solid,
                                 cfg.walkableClimb);
  if (ok) {
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
         rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
         rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
         rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  }
  if (ok) {
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = kWalkableFlag;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    ok = dtCreateNavMeshData(&params, &data, &size);
    dtFree(data);
  }
  rcFreeHeightField(solid);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(contours);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  return ok;
}

// Our build of the arena on one thread (the cache cleared) against the bare
// Recast build of the same geometry, timed in turns.
void BM_BuildArenaVsBareRecast(benchmark::State& state) {
  NavMeshGeometry geo = ArenaGeometry();
  NavMeshSettings settings;
  settings.buildThreads = 1;
  bench::SideBySide pair;
  bool ok = true;
  for (auto _ : state)
    pair.Run(
        [&] {
          Navigation::ClearCache();
          std::string error;
          ok = ok && Navigation::Build(geo, settings, {}, &error) != nullptr;
        },
        [&] { ok = ok && BareRecastBuild(geo, settings); });
  if (!ok) state.SkipWithError("a build failed");
  pair.Report(state);
}
BENCHMARK(BM_BuildArenaVsBareRecast)->Unit(benchmark::kMillisecond)->Iterations(10);

// A bare dtCrowd on the same mesh, with the agents' parameters, avoidance
// settings and destinations ours gives Detour, and nothing else: no
// transforms, no components.
class BareCrowd {
 public:
  bool Init(const NavMeshData& data, const std::vector<NavMeshAgent*>& like) {
    std::string error;
    rt_ = MakeRuntime(data, &error);
    if (!rt_) return false;
    rt_->query.reset(dtAllocNavMeshQuery());
    rt_->crowd.reset(dtAllocCrowd());
    if (dtStatusFailed(rt_->query->init(rt_->mesh.get(), 4096)) ||
        !rt_->crowd->init(data.settings.maxAgents, std::max(4.0f, data.settings.agentRadius * 2.0f), rt_->mesh.get()))
      return false;
    dtObstacleAvoidanceParams avoid = *rt_->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;  // quality 2, the agents' default
    avoid.adaptiveRings = 3;
    avoid.adaptiveDepth = 2;
    rt_->crowd->setObstacleAvoidanceParams(2, &avoid);
    rt_->crowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    rt_->filter.setIncludeFlags(kWalkableFlag);
    for (NavMeshAgent* a : like) {
      dtCrowdAgentParams p{};
      p.radius = a->radius;
      p.height = a->height;
      p.maxAcceleration = a->acceleration;
      p.maxSpeed = a->speed;
      p.collisionQueryRange = p.radius * 12.0f;
      p.pathOptimizationRange = p.radius * 30.0f;
      p.separationWeight = 2.0f;
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      p.obstacleAvoidanceType = 2;
      Vec3 at;
      dtPolyRef ref = 0;
      if (!Snap(a->transform().position(), at, ref)) return false;
      ids_.push_back(rt_->crowd->addAgent(&at.x, &p));
    }
    return true;
  }
  void Target(const Vec3& target) {
    Vec3 at;
    dtPolyRef ref = 0;
    if (!Snap(target, at, ref)) return;
    for (int id : ids_) rt_->crowd->requestMoveTarget(id, ref, &at.x);
  }
  void Update(float dt) { rt_->crowd->update(dt, nullptr); }

 private:
  bool Snap(const Vec3& p, Vec3& at, dtPolyRef& ref) {
    const float reach[3] = {kDestinationReach, kDestinationReachUp, kDestinationReach};
    return dtStatusSucceed(rt_->query->findNearestPoly(&p.x, reach, &rt_->filter, &ref, &at.x)) && ref;
  }
  std::unique_ptr<NavRuntime> rt_;
  std::vector<int> ids_;
};

// Our crowd (agents as components, transforms written back) against a bare
// dtCrowd with the same agents, timed in turns in the same run. Both chase
// a target circling the arena, told its new place once a second.
void BM_CrowdVsBareDtCrowd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately("Arena", [](Scene&) {});
  NavigationWorld& world = scene.System<NavigationWorld>();
  std::shared_ptr<const NavMeshData> mesh = Navigation::Build(ArenaGeometry(), {});
  if (!mesh || !world.Install(mesh)) {
    state.SkipWithError("the arena mesh did not build");
    return;
  }
  std::vector<NavMeshAgent*> agents = PlaceChasers(count);
  BareCrowd bare;
  if (!bare.Init(*mesh, agents)) {
    state.SkipWithError("the bare crowd did not set up");
    return;
  }
  engine.Frame(1.0f / 60.0f);
  const float dt = 1.0f / 60.0f;
  long frame = 0;
  bench::SideBySide pair;
  for (auto _ : state) {
    float t = static_cast<float>(frame) * dt;
    Vec3 target(std::cos(t * 0.3f) * 40.0f, 0.0f, std::sin(t * 0.3f) * 40.0f);
    bool retarget = frame++ % 60 == 0;
    pair.Run(
        [&] {
          if (retarget)
            for (NavMeshAgent* a : agents) a->SetDestination(target);
          world.AfterUpdate(dt);
        },
        [&] {
          if (retarget) bare.Target(target);
          bare.Update(dt);
        });
  }
  pair.Report(state);
}
BENCHMARK(BM_CrowdVsBareDtCrowd)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
