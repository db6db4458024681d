#include "Pairs.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "Scenarios.h"
#include "StoreState.h"

namespace rb::crashtest {

namespace {

constexpr const char* kInUse = "is in use by another copy";

// The store a run that did its work leaves, when it starts from start rather
// than from its own trial's before: cash moves by the same amount, every
// other key it changed takes the value it set.
Values Apply(const Trial& t, Values start) {
  for (const auto& [key, value] : t.after) {
    int was = t.before.count(key) ? t.before.at(key) : 0;
    if (value == was) continue;
    start[key] = key == "Cash" ? start[key] + value - was : value;
  }
  return start;
}

struct PairTally {
  int pairs = 0, bothRan = 0, oneTurnedAway = 0, lost = 0, damaged = 0, failed = 0;
};

class PairRunner {
 public:
  PairRunner(const std::string& game, const std::string& work, unsigned seed) : game_(game), work_(work), seed_(seed) {}

  void Pair(int number) {
    std::mt19937 rng(seed_ * 104729u + static_cast<unsigned>(number));
    Trial purchase = MakeTrial("purchase", work_, rng);
    Trial win = MakeTrial("win", work_, rng);
    Values start = purchase.before;
    std::string folder = work_ + "/pair-" + std::to_string(number);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteStore(folder, start);
    // The second copy starts up to 0.6 s after the first: mostly while the
    // first runs (a run takes about a second), often as it opens the store.
    bool winFirst = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    long lag = std::uniform_int_distribution<long>(0, 600000)(rng);
    RunResult results[2];
    const Trial* trials[2] = {winFirst ? &win : &purchase, winFirst ? &purchase : &win};
    std::thread second([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(lag));
      results[1] = RunGame(game_, trials[1]->args, folder, KillAt::Never, 0);
    });
    results[0] = RunGame(game_, trials[0]->args, folder, KillAt::Never, 0);
    second.join();
    Judge(number, folder, start, trials, results);
    std::filesystem::remove_all(folder);
  }

  bool Report() const {
    std::printf(
        "two copies on one folder: %d pairs, both ran %d, one turned away %d, lost updates %d, "
        "damaged %d, other failures %d\n",
        t_.pairs, t_.bothRan, t_.oneTurnedAway, t_.lost, t_.damaged, t_.failed);
    return t_.lost == 0 && t_.damaged == 0 && t_.failed == 0;
  }

 private:
  void Judge(int number, const std::string& folder, const Values& start, const Trial* const trials[2],
             const RunResult results[2]) {
    Values expected = start;
    int turnedAway = 0;
    bool failed = false;
    for (int i = 0; i < 2; ++i) {
      bool away = results[i].exitCode == 2 && results[i].err.find(kInUse) != std::string::npos;
      turnedAway += away ? 1 : 0;
      if (!away) expected = Apply(*trials[i], expected);
      // A purchase ends by clicking the error dialog's OK, which is not there
      // after a purchase that went through: exit 1 from the script is its
      // usual end; anything else is a failure.
      if (!away && results[i].exitCode != 0 && !(trials[i]->toldByExitCode && results[i].exitCode == 1)) failed = true;
    }
    StoreState state = ReadStore(folder);
    std::lock_guard<std::mutex> lock(mutex_);
    ++t_.pairs;
    (turnedAway == 0 ? t_.bothRan : t_.oneTurnedAway) += 1;
    std::string problem;
    if (!state.intact || state.movedAside) {
      ++t_.damaged;
      problem = "DAMAGED: " + state.problem;
    } else if (turnedAway == 2 || failed) {
      ++t_.failed;
      problem = "FAILED: exits " + std::to_string(results[0].exitCode) + ", " + std::to_string(results[1].exitCode) +
                ": " + results[0].err + results[1].err;
    } else if (state.values != expected) {
      ++t_.lost;
      problem = "LOST: holds " + Describe(state.values) + "; expected " + Describe(expected);
    }
    if (!problem.empty())
      std::printf("  pair %d (%s first): %s\n", number, trials[0]->scenario.c_str(), problem.c_str());
  }

  std::string game_, work_;
  unsigned seed_;
  std::mutex mutex_;
  PairTally t_;
};

}  // namespace

bool RunPairs(const std::string& game, const std::string& work, int pairs, int jobs, unsigned seed) {
  PairRunner runner(game, work, seed);
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < std::max(1, jobs / 2); ++j)
    workers.emplace_back([&] {
      for (int n = next++; n < pairs; n = next++) runner.Pair(n);
    });
  for (auto& w : workers) w.join();
  return runner.Report();
}

}  // namespace rb::crashtest
