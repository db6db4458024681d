// rotorbus-crashtest: kills the game with SIGKILL at random moments while it
// buys a bus, wins a mission and writes a first launch's defaults, and checks
// every store afterwards: whole (integrity check, not moved aside at the next
// launch) and holding exactly the state before or the state after, never a
// mix. With --full-disk it also runs the purchase and the win on a disk with
// little room left (a tmpfs in a mount namespace of its own: needs root or
// user namespaces), and checks that nothing is paid for without being owned
// and that the player is told when the store refused. With --pairs it starts
// two copies on one folder at once (a purchase and a win) and checks that no
// update is lost.
//
//   rotorbus-crashtest --game build/rotorbus [--kills 1000] [--jobs 6]
//                      [--full-disk 30] [--pairs 200] [--seed 1] [--source DIR]
//
// Exits 1 when any store is damaged or mixed, a refusal went untold or an
// update was lost.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FullDisk.h"
#include "GameProcess.h"
#include "Pairs.h"
#include "Scenarios.h"
#include "StoreState.h"

namespace rb::crashtest {
namespace {

struct Options {
  std::string game, source = ROTORBUS_SOURCE_DIR, work;
  int kills = 1000, jobs = 6, fullDisk = 0, pairs = 0;
  unsigned seed = 1;
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--game")
      o.game = value;
    else if (flag == "--source")
      o.source = value;
    else if (flag == "--work")
      o.work = value;
    else if (flag == "--kills")
      o.kills = std::atoi(value.c_str());
    else if (flag == "--jobs")
      o.jobs = std::max(1, std::atoi(value.c_str()));
    else if (flag == "--full-disk")
      o.fullDisk = std::atoi(value.c_str());
    else if (flag == "--pairs")
      o.pairs = std::atoi(value.c_str());
    else if (flag == "--seed")
      o.seed = static_cast<unsigned>(std::atol(value.c_str()));
    else {
      std::fprintf(stderr, "rotorbus-crashtest: unknown flag %s\n", flag.c_str());
      std::exit(2);
    }
  }
  if (o.game.empty()) {
    std::fprintf(stderr, "rotorbus-crashtest: --game PATH (the rotorbus binary) is needed\n");
    std::exit(2);
  }
  return o;
}

// Tallies of one scenario.
struct Tally {
  int runs = 0, killed = 0, before = 0, after = 0, mixed = 0, damaged = 0, unfinished = 0;
};

enum class Outcome { Before, After, Mixed, Damaged };

Outcome Classify(const Trial& t, const StoreState& s, std::string& why) {
  if (!s.intact || s.movedAside) {
    why = s.problem;
    return Outcome::Damaged;
  }
  if (s.values == t.before) return Outcome::Before;
  if (s.values == t.after) return Outcome::After;
  why = "holds " + Describe(s.values) + "; before " + Describe(t.before) + "; after " + Describe(t.after);
  return Outcome::Mixed;
}

class Killer {
 public:
  Killer(const Options& o, std::map<std::string, long> runMicros) : o_(o), runMicros_(std::move(runMicros)) {}

  // One trial: a kill near the store's first write or at a random moment of
  // the run; every tenth trial none, as a check that the run does its work.
  void Trial(int number) {
    std::mt19937 rng(o_.seed * 7919u + static_cast<unsigned>(number));
    const std::string& scenario = ScenarioNames()[static_cast<size_t>(number) % ScenarioNames().size()];
    crashtest::Trial t = MakeTrial(scenario, o_.work, rng);
    std::string folder = o_.work + "/trial-" + std::to_string(number);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!t.before.empty()) WriteStore(folder, t.before);
    KillAt when = number % 10 == 9                                ? KillAt::Never
                  : std::uniform_int_distribution<int>(0, 1)(rng) ? KillAt::NearWrite
                                                                  : KillAt::Random;
    long delay = when == KillAt::NearWrite ? std::uniform_int_distribution<long>(0, 4000)(rng)
                                           : std::uniform_int_distribution<long>(0, runMicros_[scenario])(rng);
    RunResult r = RunGame(o_.game, t.args, folder, when, delay);
    StoreState state = ReadStore(folder);
    std::string why;
    Outcome outcome = Classify(t, state, why);
    std::lock_guard<std::mutex> lock(mutex_);
    Tally& tally = tallies_[scenario];
    ++tally.runs;
    tally.killed += r.killed ? 1 : 0;
    killed_ += r.killed ? 1 : 0;
    switch (outcome) {
      case Outcome::Before: ++tally.before; break;
      case Outcome::After: ++tally.after; break;
      case Outcome::Mixed: ++tally.mixed; break;
      case Outcome::Damaged: ++tally.damaged; break;
    }
    if (!r.killed && outcome != Outcome::After) ++tally.unfinished;
    if (outcome == Outcome::Mixed || outcome == Outcome::Damaged || (!r.killed && outcome != Outcome::After))
      std::printf("  trial %d (%s, %s): %s %s\n", number, scenario.c_str(), r.killed ? "killed" : "not killed",
                  outcome == Outcome::Damaged ? "DAMAGED:"
                  : outcome == Outcome::Mixed ? "MIXED:"
                                              : "NOT DONE:",
                  why.empty() ? ("exit " + std::to_string(r.exitCode) + ": " + r.err).c_str() : why.c_str());
    std::filesystem::remove_all(folder);
  }

  int killed() const { return killed_; }

  bool Report() const {
    std::printf("%-9s %6s %7s %7s %6s %6s %8s %9s\n", "scenario", "runs", "killed", "before", "after", "mixed",
                "damaged", "not done");
    bool clean = true;
    for (const auto& [name, t] : tallies_) {
      std::printf("%-9s %6d %7d %7d %6d %6d %8d %9d\n", name.c_str(), t.runs, t.killed, t.before, t.after, t.mixed,
                  t.damaged, t.unfinished);
      clean = clean && t.mixed == 0 && t.damaged == 0 && t.unfinished == 0;
    }
    return clean;
  }

 private:
  const Options& o_;
  std::map<std::string, long> runMicros_;
  std::mutex mutex_;
  std::map<std::string, Tally> tallies_;
  std::atomic<int> killed_{0};
};

// How long a scenario's run takes on this machine, so random kills fall
// within it.
std::map<std::string, long> MeasureRuns(const Options& o) {
  std::map<std::string, long> micros;
  std::mt19937 rng(o.seed);
  for (const std::string& name : ScenarioNames()) {
    Trial t = MakeTrial(name, o.work, rng);
    std::string folder = o.work + "/measure-" + name;
    std::filesystem::create_directories(folder);
    if (!t.before.empty()) WriteStore(folder, t.before);
    auto start = std::chrono::steady_clock::now();
    RunGame(o.game, t.args, folder, KillAt::Never, 0);
    micros[name] =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(folder);
  }
  return micros;
}

int Main(int argc, char** argv) {
  Options o = ParseArgs(argc, argv);
  if (o.work.empty())
    o.work = (std::filesystem::temp_directory_path() / ("rotorbus-crashtest-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(o.work);
  PrepareFiles(o.work, o.source);

  bool clean = true;
  if (o.fullDisk > 0) clean = RunFullDisk(o.game, o.work, o.fullDisk, o.seed) && clean;
  if (o.pairs > 0) clean = RunPairs(o.game, o.work, o.pairs, o.jobs, o.seed) && clean;

  if (o.kills > 0) {
    std::map<std::string, long> runMicros = MeasureRuns(o);
    for (const auto& [name, us] : runMicros) std::printf("a %s run takes %.0f ms\n", name.c_str(), us / 1000.0);
    Killer killer(o, runMicros);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    // Until that many runs were killed (a kill that comes after the game
    // ended does not count); every tenth run goes unkilled, to show that the
    // run does its work.
    for (int j = 0; j < o.jobs; ++j)
      workers.emplace_back([&] {
        while (killer.killed() < o.kills) killer.Trial(next++);
      });
    for (auto& w : workers) w.join();
    clean = killer.Report() && clean;
  }
  std::filesystem::remove_all(o.work);
  std::printf("%s\n", clean ? "every store whole, none mixed" : "FAILED");
  return clean ? 0 : 1;
}

}  // namespace
}  // namespace rb::crashtest

int main(int argc, char** argv) { return rb::crashtest::Main(argc, argv); }
