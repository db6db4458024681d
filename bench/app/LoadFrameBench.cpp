// The longest frame of a first mission load, the way a player meets it: a
// fresh process starts at the boot splash (which writes the first-run
// defaults), and at the main menu presses Play, picks progression mode
// and level 1, and the gameplay scene loads behind the loading dialog. Each
// case runs in a child copy of this program (a first load happens once per
// process), through the game's own entry point, headless and in a window
// (under xvfb-run when there is no display). Then the mission is restarted,
// as the pause menu's Restart does: a second load of the same scene, with
// its navigation mesh and sounds already made, whose longest frame is
// printed too. Beside them: the time from the process start to its first
// frame, and, as the bare reference measured in the same run, synthesising
// every sound of the bank on one thread.
//   ./build/bench/app/bench_load_frames
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "missions/GameManager.h"
#include "platform/app/App.h"
#include "platform/app/AppExtensions.h"
#include "platform/app/RunSession.h"
#include "platform/core/Scene.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"
#include "scenes/SceneNames.h"
#include "sounds/GameSounds.h"

extern char** environ;

namespace rb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kProbeFlag = "--load-probe";
constexpr double kBudgetMs = 50.0;
constexpr double kCachedBudgetMs = 30.0;  // a load whose mesh is cached
constexpr int kSettleFrames = 30;         // a load ends at the mission's 30th frame
// Times are generous: each click waits for the screen before it to load.
constexpr const char* kMenuToMission =
    "at 7 click PlayButton\n"
    "at 9 click SelectMode1\n"
    "at 11 click TaskButtonPress1\n";
constexpr double kLevelPressedAt = 11.0;

fs::path Folder() {
  static fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("rotorbus-load-bench-" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

// The child: runs the game from its first scene into level 1, restarts the
// mission and writes to the pipe "<first frame ms> <longest load frame ms>
// <frames of the load> <longest restart frame ms> <frames of the restart>".
int RunProbe(int argc, char** argv) {
  if (argc < 5) return 2;
  const bool headless = std::strcmp(argv[2], "headless") == 0;
  const std::string data = argv[3];
  const int fd = std::atoi(argv[4]);
  const Clock::time_point born = Clock::now();
  fs::path script = fs::path(data) / "menu-to-mission.txt";
  std::ofstream(script) << kMenuToMission;

  double firstFrameMs = -1.0, longestMs = 0.0, restartLongestMs = 0.0;
  int loadFrames = 0, gameplayFrames = 0, restartFrames = 0, restartedFrames = 0;
  const Scene* firstMission = nullptr;
  RegisterGameExtensions();
  RegisterSessionSetup([&](RunSession& session) {
    auto last = std::make_shared<Clock::time_point>(Clock::now());
    session.OnFrame([&, last](RunSession& s) {
      Clock::time_point now = Clock::now();
      double ms = std::chrono::duration<double, std::milli>(now - *last).count();
      *last = now;
      if (firstFrameMs < 0.0) firstFrameMs = std::chrono::duration<double, std::milli>(now - born).count();
      Scene* scene = s.engine().activeScene();
      std::string name = scene ? scene->name() : "";
      if (firstMission && gameplayFrames > kSettleFrames) {
        // The restart: from the press to the new mission's 30th frame.
        if (scene != firstMission && name == scene_names::kGamePlay) ++restartedFrames;
        restartLongestMs = std::max(restartLongestMs, ms);
        ++restartFrames;
        if (restartedFrames >= kSettleFrames) s.Stop(0);
        return;
      }
      // From the level button's press to the mission's 30th frame.
      bool loading = name == scene_names::kLevelSelection && s.runTime() > kLevelPressedAt;
      if (name == scene_names::kGamePlay) ++gameplayFrames;
      if (loading || (gameplayFrames > 0 && gameplayFrames <= kSettleFrames)) {
        longestMs = std::max(longestMs, ms);
        ++loadFrames;
      }
      if (gameplayFrames > kSettleFrames && GameManager::instance) {
        firstMission = scene;
        GameManager::instance->RestartLevel();
      }
    });
  });
  std::vector<std::string> args = {"rotorbus", "--data-dir", data, "--script", script.string(), "--seconds", "25"};
  if (headless) args.emplace_back("--headless");
  std::vector<const char*> raw;
  for (const std::string& a : args) raw.push_back(a.c_str());
  std::ostringstream out, err;
  int code = RunApp(static_cast<int>(raw.size()), raw.data(), MakeBuildList(), out, err);
  bool done = restartedFrames >= kSettleFrames;
  if (code != 0 || !done) std::cerr << "load probe: the mission never loaded and restarted\n" << err.str();
  std::string line = std::to_string(firstFrameMs) + " " + std::to_string(longestMs) + " " + std::to_string(loadFrames) +
                     " " + std::to_string(restartLongestMs) + " " + std::to_string(restartFrames);
  (void)!write(fd, line.data(), line.size());
  return done ? 0 : 1;
}

struct ProbeResult {
  double firstFrameMs = -1.0, longestMs = -1.0, restartLongestMs = -1.0;
  int loadFrames = 0, restartFrames = 0;
};

ProbeResult Probe(bool headless, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return {};
  }
  fs::path data = Folder() / (headless ? "headless" : "window");
  fs::remove_all(data);
  fs::create_directories(data);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, kProbeFlag, headless ? "headless" : "window", data.string(),
                                   std::to_string(fds[1])};
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
    why = "could not start the probe";
    return {};
  }
  close(fds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ProbeResult r;
  std::istringstream in(text);
  if (!(in >> r.firstFrameMs >> r.longestMs >> r.loadFrames >> r.restartLongestMs >> r.restartFrames) ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    why = "the probe did not reach the mission and restart it";
  return r;
}

double SynthesisMs() {
  Clock::time_point t0 = Clock::now();
  for (const std::string& name : sounds::Names()) benchmark::DoNotOptimize(SoundBank::Build(name));
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_FirstMissionLoad(benchmark::State& state) {
  const bool headless = state.range(0) != 0;
  for (auto _ : state) {
    std::string why;
    ProbeResult r = Probe(headless, why);
    if (!why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(r.longestMs / 1e3);
    state.counters["first_frame_ms"] = r.firstFrameMs;
    state.counters["load_frames"] = r.loadFrames;
    state.counters["budget_ratio"] = r.longestMs / kBudgetMs;
    state.counters["restart_longest_ms"] = r.restartLongestMs;
    state.counters["restart_frames"] = r.restartFrames;
    state.counters["restart_budget_ratio"] = r.restartLongestMs / kCachedBudgetMs;
    double synthesis = SynthesisMs();
    state.counters["bare_synthesis_ms"] = synthesis;
    state.counters["ratio_to_synthesis"] = r.longestMs / synthesis;
  }
  state.SetLabel(headless ? "headless" : "window");
}
BENCHMARK(BM_FirstMissionLoad)
    ->ArgName("headless")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], rb::kProbeFlag) == 0) return rb::RunProbe(argc, argv);
  if (!rb::HasDisplay() && access("/usr/bin/xvfb-run", X_OK) == 0) {
    std::vector<std::string> args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x720x24",
                                     std::filesystem::read_symlink("/proc/self/exe").string()};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    std::cerr << "bench_load_frames: could not start xvfb-run\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
