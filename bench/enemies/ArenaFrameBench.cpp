// What a frame of the enemy arena costs with 10, 50 and 200 extra chasing
// enemies on the navigation mesh (crowd, AI, physics and animation together),
// for a headless 60 Hz frame. The arena's own nine enemies and traffic car are
// always there; the chasers are a mix of the chasing kinds, spawned round the
// arena's edge and running at the parked player bus.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "scenes/grounds/EnemyArena.h"
#include "scenes/prefabs/EnemyPrefabs.h"

namespace {

using namespace rb;

void BM_ArenaFrame(benchmark::State& state) {
  const int chasers = static_cast<int>(state.range(0));
  Prefs::Install(MakeMemoryPrefStore());
  Analytics::Install(MakeMemoryAnalyticsSink());
  Prefs::SetInt("SelectedMode", 1);
  Prefs::SetInt("CurrentLevel", 1);
  Engine engine;
  engine.scenes().LoadImmediately("EnemyArena", BuildEnemyArena);
  engine.Frame(1.0f / 60.0f);
  GameManager& gm = *GameManager::instance;
  gm.PlayerHealth = 1e12f;  // the mission must not end mid-measurement
  GameObject& player = *engine.activeScene()->Find(arena::kPlayer);
  player.GetComponent<Rigidbody>()->SetIsKinematic(true);

  const EnemyKind kinds[] = {EnemyKind::MuscleCar, EnemyKind::EnemyCar, EnemyKind::GroundRobot, EnemyKind::FlyingEnemy};
  for (int i = 0; i < chasers; ++i) {
    float a = 360.0f * static_cast<float>(i) / static_cast<float>(chasers);
    float r = 80.0f + 25.0f * static_cast<float>(i % 3);
    Vec3 at(std::sin(a * kDeg2Rad) * r, 0.0f, 10.0f + std::cos(a * kDeg2Rad) * r);
    Instantiate(EnemyPrefab(kinds[i % 4]), at, Euler(0.0f, a + 180.0f, 0.0f));
  }
  // Let them get going: paths planned, the first ones arriving and firing.
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60.0f);

  double seconds = 0.0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0f / 60.0f);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // The frame against the 16.6 ms and 10.8 ms frame budgets.
  const double frameMs = seconds * 1e3 /
                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["over_16_6ms"] = frameMs / 16.6;
  state.counters["over_10_8ms"] = frameMs / 10.8;

  // Halted enemies (the player in their zone) leave the crowd.
  state.counters["moving_agents"] = engine.activeScene()->System<NavigationWorld>().agentCount();
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
  engine.scenes().UnloadAll();
}

}  // namespace

BENCHMARK(BM_ArenaFrame)->ArgName("chasers")->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
