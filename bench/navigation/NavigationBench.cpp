// Navigation costs: building the mesh of an arena and of a 1 km x 1 km city
// block grid (fresh builds, the cache cleared each time; wall time, the build
// runs on up to 4 threads, and once on one), and one crowd update with 10, 50
// and 200 agents chasing a moving target around obstacles.
//
//   bench_navigation --benchmark_filter=Build   (mesh builds only)
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshObstacle.h"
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
      if ((x + z) % 3 == 0) geo.AddBox(TRS(Vec3(x * 12.0f + 3.0f, 1.0f, z * 12.0f - 2.0f), kIdentity, Vec3(2.0f)), false);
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
void BM_CrowdUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Scene& scene = engine.scenes().LoadImmediately("Arena", [](Scene&) {});
  NavigationWorld& world = scene.System<NavigationWorld>();
  if (!world.Install(Navigation::Build(ArenaGeometry(), {}))) {
    state.SkipWithError("the arena mesh did not build");
    return;
  }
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

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
