// What a headless run costs: starting the gameplay scene in a session, and a
// free-mode mission's first ten seconds (600 frames) once the mission is under way. These
// figures decide how many end-to-end runs and level checks CI can afford.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "missions/GameManager.h"
#include "platform/app/RunSession.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"
#include "scenes/city/GameStatus.h"

namespace rb {
namespace {

std::string BenchFolder() {
  static std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("rotorbus-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

AppOptions FreeMode() {
  AppOptions o;
  o.headless = true;
  o.dataDir = BenchFolder();
  o.scene = "GamePlay";
  SelectMode(o, false);
  o.seconds = 1e6f;
  return o;
}

void BM_StartGamePlay(benchmark::State& state) {
  Script none;
  std::ostringstream out, err;
  for (auto _ : state) {
    RunSession session(FreeMode(), MakeBuildList(), none, out, err);
    session.Start();
    benchmark::DoNotOptimize(session.engine().activeScene());
  }
}
BENCHMARK(BM_StartGamePlay)->Unit(benchmark::kMillisecond);

// The first ten seconds of a fresh free-mode mission: a mission that ran
// for minutes would be lost by then, and a lost mission's frames cost little.
void BM_FreeModeTenSeconds(benchmark::State& state) {
  // The start screen comes up on the first frame; the player presses OK at 0.5 s.
  Script start = ParseScript("at 0.5 click OkayLevelStart\n", "bench");
  std::ostringstream out, err;
  constexpr int kFrames = 600;
  int playing = 0;
  RegisterGameExtensions();
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto session = std::make_unique<RunSession>(FreeMode(), MakeBuildList(), start, out, err);
      session->Start();
      for (int i = 0; i < 31; ++i) session->Frame(kHeadlessFrameTime);
      state.ResumeTiming();
      for (int i = 0; i < kFrames; ++i) session->Frame(kHeadlessFrameTime);
      state.PauseTiming();
      playing += GameStatusOf(GameManager::instance).phase == "Playing" ? 1 : 0;
      session.reset();
    }
    state.ResumeTiming();
  }
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["still_playing"] = static_cast<double>(playing) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FreeModeTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
