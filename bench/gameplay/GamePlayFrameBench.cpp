// What a headless frame of the "GamePlay" scene costs in free mode with 2, 20
// and 60 live enemies chasing the parked bus (the city, the bus, the HUD, the
// crowd, AI, physics, projectiles and animation together, at a fixed 1/60 s
// step), and how long the game takes from process start to the main menu's
// first interactive frame without a window.
//   ./build/bench/gameplay/bench_gameplay
//   ./build/bench/gameplay/bench_gameplay --benchmark_filter=Frame/enemies:60
#include "GamePlayBench.h"

namespace rb {
namespace {

using namespace gameplay_bench;

void BM_GamePlayFrame(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  RegisterGameStatusReporter();
  std::ostringstream out, err;
  RunSession session(FreeModeOptions(true), MakeBuildList(), DismissStartScreen(), out, err);
  session.Start();
  for (int i = 0; i < kFramesToStart; ++i) session.Frame(kHeadlessFrameTime);
  if (session.Status().phase != "Playing") {
    state.SkipWithError(("the mission did not start: " + session.StatusLine()).c_str());
    return;
  }
  KeepBusAlive();
  SpawnChasers(session.engine(), wanted);
  // Let them get going: paths planned, the first ones arriving and firing.
  for (int i = 0; i < 120; ++i) {
    KeepBusAlive();
    session.Frame(kHeadlessFrameTime);
  }
  int frames = 0;
  for (auto _ : state) {
    session.Frame(kHeadlessFrameTime);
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
  state.counters["live_enemies"] = LiveEnemies(scene);
  state.counters["moving_agents"] = scene.System<NavigationWorld>().agentCount();
  state.counters["objects"] = static_cast<double>(scene.objects().size());
  state.SetLabel(session.Status().phase);
}
BENCHMARK(BM_GamePlayFrame)->ArgName("enemies")->Arg(2)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_StartToInteractiveMenuHeadless(benchmark::State& state) { StartupBenchmark(state, true); }
BENCHMARK(BM_StartToInteractiveMenuHeadless)
    ->ArgName("boot")->Arg(1)->Arg(0)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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
