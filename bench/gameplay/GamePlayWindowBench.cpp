// The window build: the whole frame of the free-mode "GamePlay" scene (the
// session's step, the 3D view, the UI and the present) with 2, 20 and 60
// enemies chasing the parked bus, and the time from process start to the main
// menu's first interactive frame drawn in a window. The frames are timed from
// one frame's end to the next through the real window loop (the game's own
// frame cap and stored graphics quality apply; a fresh data folder has none
// stored, so the top level). Without a display it runs itself again under
// xvfb-run (Mesa's software rasteriser there: the figures are CPU figures).
//   ./build/bench/gameplay/bench_gameplay_window
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "GamePlayBench.h"
#include "missions/PrefKeys.h"
#include "platform/app/App.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Prefs.h"

namespace rb {
namespace {

using namespace gameplay_bench;

constexpr int kWarmFrames = 60;
constexpr int kTimedFrames = 300;

// What one windowed run measured: its playing frames after the warm-up.
struct FrameTimes {
  double mean = 0.0, p50 = 0.0, p95 = 0.0, min = 0.0;  // seconds
  int live = 0;                                        // enemies in the fight at the end
  std::string error;                                   // set when the run failed
};

// One windowed free-mode run with `wanted` chasers; quality 0 leaves the
// stored level alone (a fresh folder: the renderer's default). A look, when
// given, holds at that level whatever the level would choose.
FrameTimes RunWindowedFrames(int wanted, int quality, std::optional<ShadingLook> look = std::nullopt) {
  RegisterGameExtensions();
  std::ostringstream out, err;
  AppOptions options = FreeModeOptions(false);
  RunSession session(options, MakeBuildList(), DismissStartScreen(), out, err);
  if (quality > 0) Prefs::SetInt(pref::kGraphicsQuality, quality);
  RenderSettings::current().forcedLook = look;
  std::vector<double> frames;
  frames.reserve(kTimedFrames);
  int playingFrames = 0, live = 0;
  auto last = std::chrono::steady_clock::now();
  session.OnFrame([&](RunSession& s) {
    auto now = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    if (GameStatusOf(GameManager::instance).phase != "Playing") {
      if (s.runTime() > 10.0) s.Stop(1);  // never got going
      return;
    }
    KeepBusAlive();
    if (playingFrames % 60 == 0) live = SpawnChasers(s.engine(), wanted);
    if (++playingFrames > kWarmFrames) frames.push_back(seconds);
    if (static_cast<int>(frames.size()) >= kTimedFrames) s.Stop(0);
  });
  session.Start();
  int code = RunWindowed(session, options);
  RenderSettings::current().forcedLook.reset();
  FrameTimes t;
  if (code != 0 || frames.empty()) {
    t.error = "the windowed run failed: " + err.str();
    return t;
  }
  double sum = 0.0;
  for (double f : frames) sum += f;
  std::sort(frames.begin(), frames.end());
  t.mean = sum / static_cast<double>(frames.size());
  t.p50 = frames[frames.size() / 2];
  t.p95 = frames[frames.size() * 95 / 100];
  t.min = frames.front();
  t.live = live;
  return t;
}

void TimeWindowedFrames(benchmark::State& state, int wanted, int quality) {
  for (auto _ : state) {
    FrameTimes t = RunWindowedFrames(wanted, quality);
    if (!t.error.empty()) {
      state.SkipWithError(t.error.c_str());
      return;
    }
    state.SetIterationTime(t.mean);
    state.counters["p50_ms"] = t.p50 * 1e3;
    state.counters["p95_ms"] = t.p95 * 1e3;
    state.counters["min_ms"] = t.min * 1e3;
    state.counters["live_enemies"] = t.live;
  }
}

void BM_WindowGamePlayFrame(benchmark::State& state) { TimeWindowedFrames(state, static_cast<int>(state.range(0)), 0); }

// The same frame at each graphics-quality level, 20 enemies: what the first
// run's default level is chosen from (a software renderer gets the lowest
// level that keeps 60 frames a second, or the lowest).
void BM_WindowFrameByQuality(benchmark::State& state) {
  TimeWindowedFrames(state, 20, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WindowFrameByQuality)
    ->ArgName("quality")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The detailed look against the plain one at each graphics level with 20
// enemies. The two looks run in turn, three times each (plain, detailed,
// plain, ...), so the load of a shared machine falls on both alike; the time
// column is the detailed look's mean frame, plain_ms the plain look's, and
// ratio the one over the other. Level 1 draws the plain look in the game:
// its row is what the detailed shading alone would add there.
void BM_WindowFrameDetailedOverPlain(benchmark::State& state) {
  constexpr int kRounds = 3;
  const int quality = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double plain = 0.0, detailed = 0.0;
    for (int round = 0; round < kRounds; ++round) {
      for (ShadingLook look : {ShadingLook::Plain, ShadingLook::Detailed}) {
        FrameTimes t = RunWindowedFrames(20, quality, look);
        if (!t.error.empty()) {
          state.SkipWithError(t.error.c_str());
          return;
        }
        (look == ShadingLook::Plain ? plain : detailed) += t.mean / kRounds;
      }
    }
    state.SetIterationTime(detailed);
    state.counters["plain_ms"] = plain * 1e3;
    state.counters["ratio"] = detailed / plain;
  }
}
BENCHMARK(BM_WindowFrameDetailedOverPlain)
    ->ArgName("quality")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One windowed run per case; the time column is its mean frame.
BENCHMARK(BM_WindowGamePlayFrame)
    ->ArgName("enemies")
    ->Arg(2)
    ->Arg(20)
    ->Arg(60)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The window never slows the game: with 200 enemies the renderer is slow,
// yet over 60 s of real frames the game clock keeps real time, each frame
// taking as many fixed physics steps as its real time holds (the most in one
// frame is shown; the engine allows kMaxStepsPerFrame). clock_over_real is
// the game's seconds over the wall clock's; steps_per_second is 50 when every
// step is the fixed 0.02 s. Run at the top graphics quality (a fresh data
// folder's) and at the lowest.
void BM_WindowKeepsRealTime(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  const int quality = static_cast<int>(state.range(1));
  constexpr double kSeconds = 60.0;
  for (auto _ : state) {
    RegisterGameExtensions();
    std::ostringstream out, err;
    AppOptions options = FreeModeOptions(false);
    RunSession session(options, MakeBuildList(), DismissStartScreen(), out, err);
    if (quality > 0) Prefs::SetInt(pref::kGraphicsQuality, quality);
    using Wall = std::chrono::steady_clock;
    Wall::time_point start;
    double gameStart = 0.0, game = 0.0, wall = 0.0;
    long stepsStart = 0, stepsBefore = 0, steps = 0, frames = 0, mostSteps = 0;
    std::vector<double> frameTimes;
    Wall::time_point last = Wall::now();
    int playing = 0;
    session.OnFrame([&](RunSession& s) {
      Wall::time_point now = Wall::now();
      double frameSeconds = std::chrono::duration<double>(now - last).count();
      last = now;
      const rb::Clock& c = s.engine().clock();
      long stepsNow = c.fixedSteps;
      long stepsThisFrame = stepsNow - stepsBefore;
      stepsBefore = stepsNow;
      if (GameStatusOf(GameManager::instance).phase != "Playing") {
        if (s.runTime() > 10.0) s.Stop(1);
        return;
      }
      KeepBusAlive();
      if (playing % 60 == 0) SpawnChasers(s.engine(), wanted);
      if (++playing == kWarmFrames) {  // the crowd is in: start the clocks
        start = now;
        gameStart = c.time;
        stepsStart = stepsNow;
        return;
      }
      if (playing < kWarmFrames) return;
      ++frames;
      frameTimes.push_back(frameSeconds);
      mostSteps = std::max(mostSteps, stepsThisFrame);
      wall = std::chrono::duration<double>(now - start).count();
      game = c.time - gameStart;
      steps = stepsNow - stepsStart;
      if (wall >= kSeconds) s.Stop(0);
    });
    session.Start();
    int code = RunWindowed(session, options);
    if (code != 0 || frames == 0) {
      state.SkipWithError(("the windowed run failed: " + err.str()).c_str());
      return;
    }
    std::sort(frameTimes.begin(), frameTimes.end());
    state.SetIterationTime(wall / static_cast<double>(frames));
    state.counters["clock_over_real"] = game / wall;
    state.counters["steps_per_second"] = static_cast<double>(steps) / game;
    state.counters["most_steps_in_a_frame"] = static_cast<double>(mostSteps);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["p95_ms"] = frameTimes[frameTimes.size() * 95 / 100] * 1e3;
    state.counters["live_enemies"] = LiveEnemies(*session.engine().activeScene());
  }
}
BENCHMARK(BM_WindowKeepsRealTime)
    ->ArgNames({"enemies", "quality"})
    ->Args({200, 0})
    ->Args({200, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_StartToInteractiveMenuWindow(benchmark::State& state) { StartupBenchmark(state, false); }
BENCHMARK(BM_StartToInteractiveMenuWindow)
    ->ArgName("boot")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], rb::gameplay_bench::kProbeFlag) == 0)
    return rb::gameplay_bench::RunMenuProbe(argc, argv);
  if (!rb::HasDisplay() && access("/usr/bin/xvfb-run", X_OK) == 0) {
    std::vector<std::string> args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
                                     std::filesystem::read_symlink("/proc/self/exe").string()};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    std::cerr << "bench_gameplay_window: could not start xvfb-run\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
