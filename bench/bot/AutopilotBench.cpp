// What the autopilot costs: one decision (a Tick) in a mission under way, a
// route across the city, and a whole mission played headless (level 1 from
// the start screen to the win screen), which is what each row of
// --check-levels and each autoplay test pays.

#include <benchmark/benchmark.h>

#include "bot/Autopilot.h"
#include "bot/RoutePlanner.h"
#include "missions/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/Prefs.h"
#include "scenes/BuildList.h"

namespace rb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Mission {
  Mission(int level) {
    Prefs::Install(MakeMemoryPrefStore());
    Analytics::Install(MakeMemoryAnalyticsSink());
    engine = std::make_unique<Engine>();
    engine->scenes().SetBuildList(MakeBuildList());
    Prefs::SetInt("SelectedMode", 1);
    Prefs::SetInt("CurrentLevel", level);
    engine->scenes().LoadImmediately(engine->scenes().IndexOf("GamePlay"));
    pilot = std::make_unique<Autopilot>(*engine);
  }
  ~Mission() {
    pilot.reset();
    engine.reset();
  }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Autopilot> pilot;
};

// One decision, three seconds into level 1 (the bus is hunting).
void BM_AutopilotTick(benchmark::State& state) {
  Mission m(1);
  for (int i = 0; i < 180; ++i) {
    m.engine->Frame(kFrame);
    m.pilot->Tick();
  }
  for (auto _ : state) m.pilot->Tick();
}
BENCHMARK(BM_AutopilotTick)->Unit(benchmark::kMicrosecond);

void BM_RouteAcrossTheCity(benchmark::State& state) {
  Mission m(1);
  RoutePlanner planner;
  planner.Capture(*m.engine->activeScene());
  for (auto _ : state) benchmark::DoNotOptimize(planner.Plan(Vec3(-240, 0.5f, 240), Vec3(240, 0.5f, -80)));
}
BENCHMARK(BM_RouteAcrossTheCity)->Unit(benchmark::kMicrosecond);

// Level 1 played to its win screen; reports the game seconds it took.
void BM_PlayLevel1(benchmark::State& state) {
  double played = 0;
  for (auto _ : state) {
    Mission m(1);
    int frames = 0;
    while (!m.pilot->finished() && frames < 60 * 200) {
      m.engine->Frame(kFrame);
      m.pilot->Tick();
      ++frames;
    }
    played = frames * kFrame;
  }
  state.counters["game_seconds"] = played;
}
BENCHMARK(BM_PlayLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
