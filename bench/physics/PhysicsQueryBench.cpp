// What a query costs through our layer against Bullet's own call on the same
// world: the weapons and the traffic cast rays every frame. A ground and 800
// boxes on a grid; rays from above the grid in fixed pseudo-random directions,
// and overlap spheres on the grid.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

constexpr int kBoxes = 800;
constexpr int kQueries = 256;

struct World {
  rb::Engine engine;
  rb::PhysicsWorld* physics = nullptr;
  std::vector<rb::Vec3> origins, directions;
  World() {
    engine.scenes().LoadImmediately("Queries", [](rb::Scene& s) {
      rb::GameObject& ground = s.CreateObject("Ground");
      ground.transform().SetPosition(rb::Vec3(0.0f, -0.5f, 0.0f));
      ground.AddComponent<rb::BoxCollider>().SetSize(rb::Vec3(400.0f, 1.0f, 400.0f));
      for (int i = 0; i < kBoxes; ++i) {
        rb::GameObject& box = s.CreateObject("Box");
        box.transform().SetPosition(rb::Vec3(static_cast<float>(i % 40) * 3.0f - 60.0f, 1.0f,
                                             static_cast<float>(i / 40) * 3.0f - 30.0f));
        box.SetLayer(i % 3);
        box.AddComponent<rb::BoxCollider>().SetSize(rb::Vec3(1.0f, 2.0f, 1.0f));
      }
    });
    physics = &engine.activeScene()->System<rb::PhysicsWorld>();
    physics->Flush();
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kQueries; ++i) {
      origins.emplace_back(next() * 120.0f - 60.0f, 1.0f + next() * 3.0f, next() * 60.0f - 30.0f);
      directions.push_back(rb::Normalized(rb::Vec3(next() - 0.5f, -0.2f * next(), next() - 0.5f)));
    }
  }
};

World& Shared() {
  static World w;
  return w;
}

void BM_OurRaycast(benchmark::State& state) {
  World& w = Shared();
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kQueries; ++i) {
      rb::RaycastHit hit;
      hits += rb::Physics::Raycast(w.origins[i], w.directions[i], 100.0f, rb::Physics::kDefaultRaycastLayers, hit);
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareRayTest(benchmark::State& state) {
  World& w = Shared();
  btCollisionWorld* world = w.physics->bulletWorld();
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kQueries; ++i) {
      btVector3 from(w.origins[i].x, w.origins[i].y, w.origins[i].z);
      rb::Vec3 end = w.origins[i] + w.directions[i] * 100.0f;
      btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world->rayTest(from, to, cb);
      hits += cb.hasHit();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OurOverlapSphere(benchmark::State& state) {
  World& w = Shared();
  size_t found = 0;
  for (auto _ : state)
    for (int i = 0; i < kQueries; ++i) found += rb::Physics::OverlapSphere(w.origins[i], 4.0f).size();
  benchmark::DoNotOptimize(found);
  state.counters["ns_per_query"] = benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_OurRaycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRayTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurOverlapSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
