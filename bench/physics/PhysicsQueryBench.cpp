// What a query costs through our layer against Bullet's own call on the same
// world, the two timed in turns in the same run (the ratio is the figure):
// the weapons and the traffic cast rays every frame, explosions and zones
// ask for overlaps. A ground and 800 boxes on a grid; rays from above the
// grid in fixed pseudo-random directions, and overlap spheres on the grid.
//   ./build/bench/physics/bench_physics_queries
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "common/SideBySide.h"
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
        box.transform().SetPosition(
            rb::Vec3(static_cast<float>(i % 40) * 3.0f - 60.0f, 1.0f, static_cast<float>(i / 40) * 3.0f - 30.0f));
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

// Our Raycast against Bullet's closest-hit rayTest of the same rays.
void BM_RaycastVsBareRayTest(benchmark::State& state) {
  World& w = Shared();
  btCollisionWorld* world = w.physics->bulletWorld();
  rb::bench::SideBySide pair;
  int ours = 0, bare = 0;
  for (auto _ : state)
    pair.Run(
        [&] {
          for (int i = 0; i < kQueries; ++i) {
            rb::RaycastHit hit;
            ours += rb::Physics::Raycast(w.origins[i], w.directions[i], 100.0f, rb::Physics::kDefaultRaycastLayers,
                                         hit);
          }
        },
        [&] {
          for (int i = 0; i < kQueries; ++i) {
            btVector3 from(w.origins[i].x, w.origins[i].y, w.origins[i].z);
            rb::Vec3 end = w.origins[i] + w.directions[i] * 100.0f;
            btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world->rayTest(from, to, cb);
            bare += cb.hasHit();
          }
        });
  benchmark::DoNotOptimize(ours + bare);
  pair.Report(state);
  state.counters["ns_per_ray"] = pair.oursMicros() * 1e3 / kQueries;
}

// Our OverlapSphere against Bullet's contactTest of a sphere object at the
// same points, each listing the colliders touched.
void BM_OverlapSphereVsBareContactTest(benchmark::State& state) {
  World& w = Shared();
  btCollisionWorld* world = w.physics->bulletWorld();
  btSphereShape sphere(4.0f);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  struct Touched : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*> objects;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
      const btCollisionObject* o = other->getCollisionObject();
      if (point.getDistance() > 0.0f) return 0.0f;  // near, not touching
      if (objects.empty() || objects.back() != o) objects.push_back(o);
      return 0.0f;
    }
  } touched;
  touched.objects.reserve(64);
  rb::bench::SideBySide pair;
  size_t ours = 0, bare = 0;
  for (auto _ : state)
    pair.Run(
        [&] {
          for (int i = 0; i < kQueries; ++i) ours += rb::Physics::OverlapSphere(w.origins[i], 4.0f).size();
        },
        [&] {
          for (int i = 0; i < kQueries; ++i) {
            probe.getWorldTransform().setOrigin(btVector3(w.origins[i].x, w.origins[i].y, w.origins[i].z));
            touched.objects.clear();
            world->contactTest(&probe, touched);
            bare += touched.objects.size();
          }
        });
  benchmark::DoNotOptimize(ours + bare);
  pair.Report(state);
  state.counters["ns_per_query"] = pair.oursMicros() * 1e3 / kQueries;
  state.counters["found_ours_over_bare"] = bare ? static_cast<double>(ours) / static_cast<double>(bare) : 0.0;
}

}  // namespace

BENCHMARK(BM_RaycastVsBareRayTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphereVsBareContactTest)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
