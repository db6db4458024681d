// What a headless frame of the "GamePlay" scene costs in free mode with 2, 20
// and 60 live enemies chasing the parked bus (the city, the bus, the HUD, the
// crowd, AI, physics, projectiles and animation together, at a fixed 1/60 s
// step), and how long the game takes from process start to the main menu's
// first interactive frame without a window.
//   ./build/bench/gameplay/bench_gameplay
//   ./build/bench/gameplay/bench_gameplay --benchmark_filter=Frame/enemies:60
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <unordered_map>

#include "GamePlayBench.h"
#include "common/AllocationCounter.h"
#include "common/Callgrind.h"
#include "platform/physics/PhysicsWorld.h"

namespace rb {
namespace {

using namespace gameplay_bench;

// Where the narrowphase goes: the contact manifolds Bullet keeps after a step,
// by what meets what: two triggers, a trigger and a solid, and solids. "quiet" pairs are those where neither side takes
// a contact response (a trigger, or a kinematic or static object against a kinematic or static one): Bullet still finds
// their contact points.
void CountPairs(Scene& scene, benchmark::State& state) {
  btDiscreteDynamicsWorld* world = scene.System<PhysicsWorld>().bulletWorld();
  btDispatcher* d = world->getDispatcher();
  int manifolds = d->getNumManifolds(), touching = 0, trigger = 0, bothTriggers = 0, smallInBig = 0, quiet = 0,
      dynamic = 0;
  // A projectile's hit volume is small; an attack or detection zone is tens of metres.
  auto Small = [](const btCollisionObject* o) {
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    return (hi - lo).length() < 4.0f;
  };
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    if (m->getNumContacts() > 0) ++touching;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!a->hasContactResponse() && !b->hasContactResponse()) {
      ++bothTriggers;
      if (Small(a) != Small(b)) ++smallInBig;
    } else if (!a->hasContactResponse() || !b->hasContactResponse())
      ++trigger;
    else if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject())
      ++quiet;
    else
      ++dynamic;
  }
  // The object in most manifolds (with many children, a compound meets
  // every overlapping zone once per child).
  std::unordered_map<const btCollisionObject*, int> per;
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    ++per[m->getBody0()];
    ++per[m->getBody1()];
  }
  const btCollisionObject* top = nullptr;
  for (auto& [o, n] : per)
    if (!top || n > per[top]) top = o;
  if (top) {
    state.counters["top_object_pairs"] = per[top];
    const btCollisionShape* shape = top->getCollisionShape();
    state.counters["top_object_parts"] = shape->isCompound()
                                             ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes()
                                             : 1;
    state.counters["top_object_dynamic"] = top->isStaticOrKinematicObject() ? 0 : 1;
  }
  state.counters["manifolds"] = manifolds;
  state.counters["touching"] = touching;
  state.counters["trigger_pairs"] = trigger;
  state.counters["trigger_trigger"] = bothTriggers;
  state.counters["small_in_zone"] = smallInBig;
  state.counters["kin_static_pairs"] = quiet;
  state.counters["dynamic_pairs"] = dynamic;
  state.counters["bt_objects"] = world->getNumCollisionObjects();
}

constexpr int kWarmUpFrames = 1200;

void BM_GamePlayFrame(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  RegisterGameExtensions();
  std::ostringstream out, err;
  RunSession session(FreeModeOptions(true), MakeBuildList(), DismissStartScreen(), out, err);
  session.Start();
  for (int i = 0; i < kFramesToStart; ++i) session.Frame(kHeadlessFrameTime);
  if (GameStatusOf(GameManager::instance).phase != "Playing") {
    state.SkipWithError(("the mission did not start: " + session.StatusLine()).c_str());
    return;
  }
  KeepBusAlive();
  SpawnChasers(session.engine(), wanted);
  // Let them get going: paths planned, the first ones arriving and firing,
  // and the object pool grown to the fight's size (a steady frame is one the
  // fight has already seen).
  for (int i = 0; i < kWarmUpFrames; ++i) {
    KeepBusAlive();
    session.Frame(kHeadlessFrameTime);
  }
  int frames = 0;
  uint64_t allocations = 0;
  int allocatingFrames = 0;
  double frameSeconds = 0.0;
  bench::MeasuredRegion measured;
  for (auto _ : state) {
    {
      bench::CountAllocations counted;
      auto t0 = std::chrono::steady_clock::now();
      session.Frame(kHeadlessFrameTime);
      frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      allocations += counted.count();
      if (counted.count() > 0) ++allocatingFrames;
    }
    // Now and then the health is topped up again and the fallen are replaced,
    // so the count stays what the case names.
    if (++frames % 60 == 0) {
      state.PauseTiming();
      KeepBusAlive();
      SpawnChasers(session.engine(), wanted);
      state.ResumeTiming();
    }
  }
  Scene& scene = *session.engine().activeScene();
  // A frame allocates only to grow a pool or a list past the largest the
  // fight has needed so far: allocating_frames says how many of them did.
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / std::max(1, frames);
  state.counters["allocating_frames"] = allocatingFrames;
  state.counters["frames"] = frames;
  const int live = LiveEnemies(scene);
  state.counters["live_enemies"] = live;
  // The frame against the budgets: 16.6 ms (60 frames a second) and 10.8 ms
  // (what a frame may take of one core here and leave room to draw); and
  // per enemy, to read how the cost grows with the crowd.
  const double frameMs = frameSeconds * 1e3 / std::max(1, frames);
  state.counters["frame_ms"] = frameMs;
  state.counters["over_16_6ms"] = frameMs / 16.6;
  state.counters["over_10_8ms"] = frameMs / 10.8;
  state.counters["us_per_enemy"] = live > 0 ? frameMs * 1e3 / live : 0.0;
  state.counters["moving_agents"] = scene.System<NavigationWorld>().agentCount();
  state.counters["objects"] = static_cast<double>(scene.objects().size());
  CountPairs(scene, state);
  state.SetLabel(GameStatusOf(GameManager::instance).phase);
}
BENCHMARK(BM_GamePlayFrame)
    ->ArgName("enemies")
    ->Arg(20)
    ->Arg(60)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_StartToInteractiveMenuHeadless(benchmark::State& state) { StartupBenchmark(state, true); }
BENCHMARK(BM_StartToInteractiveMenuHeadless)
    ->ArgName("boot")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], rb::gameplay_bench::kProbeFlag) == 0)
    return rb::gameplay_bench::RunMenuProbe(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
