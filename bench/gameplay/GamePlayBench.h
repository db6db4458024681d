#pragma once
// Shared pieces of the gameplay benchmarks: a free-mode mission in a session
// with its start screen dismissed, chasing enemies brought in round the bus,
// and the start-up probe (a child copy of the benchmark program that runs the
// game from its first scene and reports the first frame where the main menu's
// PlayButton can be pressed).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "missions/GameManager.h"
#include "platform/app/RunSession.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"
#include "scenes/SceneNames.h"
#include "scenes/city/GameStatus.h"
#include "scenes/prefabs/EnemyPrefabs.h"

extern char** environ;

namespace rb::gameplay_bench {

// One data folder per benchmark process (the child probes get it passed), so
// runs never touch the player's own preferences.
inline std::string DataFolder() {
  static std::string folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("rotorbus-gameplay-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

inline AppOptions FreeModeOptions(bool headless) {
  AppOptions o;
  o.headless = headless;
  o.dataDir = DataFolder();
  o.scene = scene_names::kGamePlay;
  SelectMode(o, false);
  o.seconds = 1e6f;
  return o;
}

// The start screen comes up on the first frame; the player presses its OK
// button half a second in, the way a script run does.
inline const Script& DismissStartScreen() {
  static const Script script = ParseScript("at 0.5 click OkayLevelStart\n", "gameplay-bench");
  return script;
}
// Frames until the click has been carried out and the world runs.
inline constexpr int kFramesToStart = 32;

// Enemies still in the fight: active objects tagged "Enemy".
inline int LiveEnemies(const Scene& scene) {
  int n = 0;
  for (GameObject* go : scene.FindGameObjectsWithTag("Enemy"))
    if (!go->destroyed() && go->activeInHierarchy()) ++n;
  return n;
}

// The bus must not lose the mission while it is measured: enemies keep
// shooting it, so its health is made effectively endless.
inline void KeepBusAlive() {
  if (GameManager::instance) GameManager::instance->PlayerHealth = 1e12f;
}

// Tops the live enemies up to `total` with the kinds that chase (every kind
// but the fixed gun posts and towers), placed on the navigation mesh in a ring
// 30 to 60 m round the bus and facing it. Returns the live count after.
inline int SpawnChasers(Engine& engine, int total) {
  Scene& scene = *engine.activeScene();
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->activePlayer) return LiveEnemies(scene);
  const Vec3 bus = gm->activePlayer->transform().position();
  const EnemyKind kinds[] = {EnemyKind::EnemyCar,    EnemyKind::GroundRobot, EnemyKind::MuscleCar,
                             EnemyKind::FlyingEnemy, EnemyKind::ShootingCar, EnemyKind::WalkingRobot,
                             EnemyKind::FlyingCar};
  const auto& nav = scene.System<NavigationWorld>();
  int have = LiveEnemies(scene);
  const int missing = total - have;
  for (int i = 0, tries = 0; i < missing && tries < missing * 8; ++tries) {
    float a = 360.0f * static_cast<float>(tries) * 0.618034f;
    float r = 30.0f + 30.0f * static_cast<float>(tries % 5) / 4.0f;
    Vec3 want = bus + Vec3(std::sin(a * kDeg2Rad) * r, 0.0f, std::cos(a * kDeg2Rad) * r);
    Vec3 at;
    if (!nav.SamplePosition(want, 8.0f, at)) continue;
    Vec3 to = bus - at;
    float yaw = std::atan2(to.x, to.z) * kRad2Deg;
    Instantiate(EnemyPrefab(kinds[i % 7]), at, Euler(0.0f, yaw, 0.0f));
    ++i;
  }
  return LiveEnemies(scene);
}

// ---- start-up probe ------------------------------------------------------

// argv[1] of the child copy; then "headless"|"window", "boot"|"menu", the
// data folder and the pipe's write end.
inline constexpr const char* kProbeFlag = "--menu-probe";

// The child: runs the game from "Boot" (or straight from "MainMenu") and
// writes one byte to the pipe at the first frame where the PlayButton is
// active and interactable, then ends. In a window the byte goes out one frame
// later, once that frame has been drawn and presented.
inline int RunMenuProbe(int argc, char** argv) {
  if (argc < 6) return 2;
  AppOptions o;
  o.headless = std::strcmp(argv[2], "headless") == 0;
  o.scene = std::strcmp(argv[3], "menu") == 0 ? scene_names::kMainMenu : "";
  o.dataDir = argv[4];
  o.seconds = 60.0f;
  int fd = std::atoi(argv[5]);
  RegisterGameExtensions();
  Script none;
  std::ostringstream out, err;
  RunSession session(o, MakeBuildList(), none, out, err);
  bool seen = false;
  session.OnFrame([&](RunSession& s) {
    if (seen) {  // the interactive frame has been presented
      (void)!write(fd, "1", 1);
      s.Stop(0);
      return;
    }
    Scene* scene = s.engine().activeScene();
    std::string reason;
    if (scene && scene->name() == scene_names::kMainMenu && FindClickTarget(*scene, "PlayButton", reason)) {
      seen = true;
      if (s.headless()) {
        (void)!write(fd, "1", 1);
        s.Stop(0);
      }
    }
  });
  session.Start();
  int code = o.headless ? session.RunHeadless() : RunWindowed(session, o);
  if (!seen) std::cerr << "menu probe: the PlayButton never became interactable\n" << err.str();
  return seen ? code : 1;
}

// Seconds from spawning the child to its byte, or a negative value with the
// reason in `why`.
inline double TimeToInteractiveMenu(bool headless, bool fromBoot, std::string& why) {
  int fds[2];
  if (pipe(fds) != 0) {
    why = "pipe failed";
    return -1.0;
  }
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self,
                                   kProbeFlag,
                                   headless ? "headless" : "window",
                                   fromBoot ? "boot" : "menu",
                                   DataFolder(),
                                   std::to_string(fds[1])};
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  raw.push_back(nullptr);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
    close(fds[0]);
    close(fds[1]);
    why = "could not start the probe";
    return -1.0;
  }
  close(fds[1]);
  char byte = 0;
  ssize_t got = read(fds[0], &byte, 1);
  auto t1 = std::chrono::steady_clock::now();
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != 1) {
    why = "the probe ended without reaching an interactive main menu";
    return -1.0;
  }
  return std::chrono::duration<double>(t1 - t0).count();
}

inline void StartupBenchmark(benchmark::State& state, bool headless) {
  const bool fromBoot = state.range(0) != 0;
  for (auto _ : state) {
    std::string why;
    double s = TimeToInteractiveMenu(headless, fromBoot, why);
    if (s < 0.0) {
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(s);
  }
  state.SetLabel(fromBoot ? "from Boot (splash wait included)" : "--scene MainMenu");
}

}  // namespace rb::gameplay_bench
