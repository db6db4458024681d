// rotorbus-soak: long headless runs that watch the game's resident memory.
//
//   rotorbus-soak free  [--seconds 7200] [--sample 60] [--seed 1]
//       free mode, played by the autopilot, restarted whenever it is lost;
//   rotorbus-soak cycle [--seconds 14400] [--sample 60] [--seed 1]
//       from the boot screen round and round: main menu (now and then the
//       settings or the shop), mode and level screens, a mission played by
//       the autopilot, and back, in both modes.
//
// Seconds are of game frames (1/60 s each). The resident memory is sampled
// every --sample seconds, with the heap the allocator holds for live blocks
// beside it; the run fails (exit 1) when, over its second half, either drifts
// up by more than 5 % (a leak or a record that grows); a run with
// fewer than 20 samples is too short to judge and passes. The level file is
// read from a copy made at the start. Build with
// ROTORBUS_SANITIZE for the sanitizers' reports on the way.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SoakDriver.h"
#include "bot/Autopilot.h"
#include "platform/app/RunSession.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"
#include "scenes/city/LevelFile.h"
#include "sounds/GameSounds.h"

namespace rb::soak {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ROTORBUS_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROTORBUS_SOAK_ASAN 1
#endif
#endif
#ifdef ROTORBUS_SOAK_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// A judgement of flatness wants this many samples in the second half.
constexpr size_t kSamplesToJudge = 10;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Options {
  bool cycle = false;
  double seconds = 0;
  double sample = 60;
  unsigned seed = 1;
};

// The bytes of the blocks allocated and not yet freed. Under the address
// sanitizer the resident memory also holds freed blocks in quarantine and
// the sanitizer's own caches; this is the figure a leak moves.
double HeapMegabytes() {
#ifdef ROTORBUS_SOAK_ASAN
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

Options Parse(int argc, char** argv) {
  if (argc < 2 || (std::string(argv[1]) != "free" && std::string(argv[1]) != "cycle")) {
    std::fprintf(stderr, "usage: rotorbus-soak free|cycle [--seconds S] [--sample S] [--seed N]\n");
    std::exit(2);
  }
  Options o;
  o.cycle = std::string(argv[1]) == "cycle";
  o.seconds = o.cycle ? 14400 : 7200;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    double value = std::atof(argv[i + 1]);
    if (flag == "--seconds")
      o.seconds = value;
    else if (flag == "--sample")
      o.sample = value;
    else if (flag == "--seed")
      o.seed = static_cast<unsigned>(value);
    else {
      std::fprintf(stderr, "rotorbus-soak: unknown flag %s\n", flag.c_str());
      std::exit(2);
    }
  }
  return o;
}

// The second half of the run's samples: their least and most, and the drift,
// the growth over the half that a least-squares line through them shows, in
// percent of their mean (missions come and go, so single samples swing; a
// leak shows as a line going up).
struct Memory {
  double low = 0, high = 0, drift = 0;
};

Memory SecondHalf(const std::vector<std::pair<double, double>>& samples) {
  std::vector<std::pair<double, double>> half;
  for (const auto& sample : samples)
    if (sample.first >= samples.back().first / 2) half.push_back(sample);
  Memory m;
  m.low = m.high = half.front().second;
  double n = static_cast<double>(half.size()), st = 0, sm = 0, stt = 0, stm = 0;
  for (const auto& [t, mb] : half) {
    m.low = std::min(m.low, mb);
    m.high = std::max(m.high, mb);
    st += t;
    sm += mb;
    stt += t * t;
    stm += t * mb;
  }
  double slope = (n * stm - st * sm) / std::max(1e-9, n * stt - st * st);
  m.drift = 100.0 * slope * (half.back().first - half.front().first) / (sm / n);
  return m;
}

// The level file as it is now, for the whole run: a file edited meanwhile
// (a checkout, a merge) must not end hours of play.
void KeepLevelFile(const std::string& folder) {
  std::filesystem::create_directories(folder);
  std::string copy = folder + "/levels.json";
  std::filesystem::copy_file(LevelFilePath(), copy, std::filesystem::copy_options::overwrite_existing);
  SetLevelFilePath(copy);
}

int Main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  RegisterGameExtensions();
  std::string folder =
      (std::filesystem::temp_directory_path() / ("rotorbus-soak-" + std::to_string(getpid()))).string();
  AppOptions options;
  options.headless = true;
  options.dataDir = folder;
  options.seed = o.seed;
  options.seconds = static_cast<float>(o.seconds);
  options.secondsGiven = true;
  if (!o.cycle) {
    options.scene = "GamePlay";
    SelectMode(options, false);
  }
  KeepLevelFile(folder + "-levels");
  sounds::Preload();
  std::vector<std::pair<double, double>> samples, heap;
  SoakStats stats;
  {
    RunSession session(options, MakeBuildList(), Script{}, std::cout, std::cerr);
    Autopilot pilot(session.engine());
    SoakDriver driver(session.engine(), o.cycle, o.seed);
    double nextSample = 0;
    session.OnFrame([&](RunSession& s) {
      pilot.Tick();
      driver.Step(pilot.finished());
      if (s.runTime() + 1e-6 < nextSample) return;
      nextSample += o.sample;
      samples.emplace_back(s.runTime(), ResidentMegabytes());
      heap.emplace_back(s.runTime(), HeapMegabytes());
      std::printf("%8.0f s  %7.1f MB  heap %7.1f MB  %s\n", s.runTime(), samples.back().second, heap.back().second,
                  driver.Where().c_str());
      std::fflush(stdout);
    });
    session.Start();
    int code = session.RunHeadless();
    stats = driver.stats();
    if (code != 0) {
      std::fprintf(stderr, "rotorbus-soak: the run ended with exit code %d\n", code);
      return code;
    }
  }
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(folder + "-levels");
  if (samples.size() < 2 * kSamplesToJudge) {
    std::printf("%s: %.0f s, %d missions, %d menu visits; too short to judge the memory (%zu samples)\n",
                o.cycle ? "cycle" : "free mode", o.seconds, stats.missions, stats.menuVisits, samples.size());
    return 0;
  }
  Memory m = SecondHalf(samples), h = SecondHalf(heap);
  std::printf(
      "%s: %.0f s, %d missions (%d won, %d lost), %d menu visits; over the second half resident memory "
      "%.1f to %.1f MB, a drift of %+.1f %%; heap %.1f to %.1f MB, a drift of %+.1f %%\n",
      o.cycle ? "cycle" : "free mode", o.seconds, stats.missions, stats.won, stats.lost, stats.menuVisits, m.low,
      m.high, m.drift, h.low, h.high, h.drift);
  return m.drift <= 5.0 && h.drift <= 5.0 ? 0 : 1;
}

}  // namespace
}  // namespace rb::soak

int main(int argc, char** argv) {
  try {
    return rb::soak::Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rotorbus-soak: %s\n", e.what());
    return 1;
  }
}
