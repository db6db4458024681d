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
// every --sample seconds; the run fails (exit 1) when, over its second half,
// it spreads by more than 5 % (a leak or a record that grows); a run with
// fewer than 20 samples is too short to judge and passes. Build with
// ROTORBUS_SANITIZE for the sanitizers' reports on the way.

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
#include "platform/audio/SoundBank.h"
#include "scenes/BuildList.h"
#include "scenes/GameExtensions.h"

namespace rb::soak {
namespace {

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
    if (flag == "--seconds") o.seconds = value;
    else if (flag == "--sample") o.sample = value;
    else if (flag == "--seed") o.seed = static_cast<unsigned>(value);
    else {
      std::fprintf(stderr, "rotorbus-soak: unknown flag %s\n", flag.c_str());
      std::exit(2);
    }
  }
  return o;
}

// The spread of the samples of the run's second half, in percent of their least.
double SecondHalfSpread(const std::vector<std::pair<double, double>>& samples, double& low, double& high) {
  std::vector<double> half;
  for (const auto& [t, mb] : samples)
    if (t >= samples.back().first / 2) half.push_back(mb);
  low = *std::min_element(half.begin(), half.end());
  high = *std::max_element(half.begin(), half.end());
  return 100.0 * (high - low) / low;
}

int Main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  RegisterGameExtensions();
  std::string folder = (std::filesystem::temp_directory_path() / ("rotorbus-soak-" + std::to_string(getpid()))).string();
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
  SoundBank::Preload();
  std::vector<std::pair<double, double>> samples;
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
      std::printf("%8.0f s  %7.1f MB  %s\n", s.runTime(), samples.back().second, driver.Where().c_str());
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
  double low = 0, high = 0;
  double spread = SecondHalfSpread(samples, low, high);
  if (samples.size() < 2 * kSamplesToJudge) {
    std::printf("%s: %.0f s, %d missions, %d menu visits; too short to judge the memory (%zu samples)\n",
                o.cycle ? "cycle" : "free mode", o.seconds, stats.missions, stats.menuVisits, samples.size());
    return 0;
  }
  std::printf("%s: %.0f s, %d missions (%d won, %d lost), %d menu visits; resident memory over the second half "
              "%.1f to %.1f MB, a spread of %.1f %%\n",
              o.cycle ? "cycle" : "free mode", o.seconds, stats.missions, stats.won, stats.lost, stats.menuVisits, low,
              high, spread);
  return spread <= 5.0 ? 0 : 1;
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
