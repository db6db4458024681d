/*
 * Runs the purchase and the win on a tiny tmpfs at a series of free-space sizes, and judges what
 * the store holds afterwards against what the player was told. RunFullDisk draws a trial and forks
 * a child that mounts the disk, writes the starting store, fills the rest, runs the game and reads
 * the store back. The child hands its verdict to the parent as its exit status. The win trial
 * needs the files PrepareFiles writes into work, so that call must come first.
 */
#include "FullDisk.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "GameProcess.h"
#include "Scenarios.h"
#include "StoreState.h"

namespace rb::crashtest {

namespace {

constexpr int kDiskKilobytes = 512;
// A disk with no room at all, then free space in even steps across the band
// where the game can just start (its logs' index files take 64 KB) and on
// to more than a run writes.
constexpr int kLeastFreeKilobytes = 60;
constexpr int kMostFreeKilobytes = 118;

// Index 0 is the full disk; the others spread evenly from 60 to 118. With 10 sizes, i = 5 gives 60
// + 58 * 4 / 8 = 89. The max keeps the divisor above zero when sizes is 2, where i = 1 gives 60.
int FreeKilobytes(int i, int sizes) {
  if (i == 0 || sizes < 2) return 0;
  return kLeastFreeKilobytes + (kMostFreeKilobytes - kLeastFreeKilobytes) * (i - 1) / std::max(1, sizes - 2);
}

// These travel through _exit, so the values must fit in 0 to 255.
enum Verdict : int {
  kAfterUntold = 0,
  kBeforeTold = 1,
  kRefusedToStart = 2,
  kMixed = 10,
  kDamaged = 11,
  kUntold = 12,
  kToldButDone = 13,
  kNoMount = 20
};

// Flushing each block puts it on the disk, so the next free-space reading counts it. A failed
// write ends the loop too.
void Fill(const std::string& folder, int keepFreeKb) {
  std::ofstream filler(folder + "/filler", std::ios::binary);
  std::vector<char> block(1024, 0);
  auto freeKb = [&] { return static_cast<long>(std::filesystem::space(folder).available / 1024); };
  while (freeKb() > keepFreeKb && filler.write(block.data(), 1024)) filler.flush();
}

// In a child of its own: the mount lives and dies with it.
int RunOnSmallDisk(const std::string& game, const Trial& t, const std::string& folder, int freeKb) {
  // Private propagation keeps the tmpfs from spreading back into the parent's namespace.
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoMount;
  std::string size = "size=" + std::to_string(kDiskKilobytes) + "k";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) return kNoMount;
  // The store has to go in before the filler takes its room.
  WriteStore(folder, t.before);
  Fill(folder, freeKb);
  RunResult r = RunGame(game, t.args, folder, KillAt::Never, 0);
  std::filesystem::remove(folder + "/filler");  // room to read and check it
  StoreState state = ReadStore(folder);
  bool told = r.exitCode == 2 ||
              (t.toldByExitCode ? r.exitCode == 0 : r.err.find(t.refusedMessage) != std::string::npos);
  if (!state.intact || state.movedAside) return kDamaged;
  if (state.values == t.after) return told && t.toldByExitCode ? kToldButDone : kAfterUntold;
  if (state.values != t.before) return kMixed;
  if (r.exitCode == 2) return kRefusedToStart;  // no room to open the store: one message, exit 2
  return told ? kBeforeTold : kUntold;
}

const char* Name(int verdict) {
  switch (verdict) {
    case kAfterUntold: return "saved";
    case kBeforeTold: return "refused, told";
    case kRefusedToStart: return "no room to start: exit 2, one message";
    case kMixed: return "MIXED";
    case kDamaged: return "DAMAGED";
    case kUntold: return "REFUSED, UNTOLD";
    case kToldButDone: return "SAVED, BUT TOLD OTHERWISE";
    default: return "no tmpfs";
  }
}

}  // namespace

bool RunFullDisk(const std::string& game, const std::string& work, int sizes, unsigned seed) {
  std::mt19937 rng(seed);
  bool clean = true;
  std::printf("full disk: %d free-space sizes: 0, then %d to %d KB\n%-9s %8s  %s\n", sizes, kLeastFreeKilobytes,
              kMostFreeKilobytes, "scenario", "free KB", "outcome");
  for (const std::string& scenario : {std::string("purchase"), std::string("win")}) {
    for (int i = 0; i < sizes; ++i) {
      int freeKb = FreeKilobytes(i, sizes);
      // Drawn before the fork: in the child, the draw would advance only a copy of rng.
      Trial t = MakeTrial(scenario, work, rng);
      std::string folder = work + "/disk-" + scenario + "-" + std::to_string(i);
      std::filesystem::create_directories(folder);
      pid_t pid = fork();
      // _exit skips the stdio flush, which could print the parent's buffered lines a second time.
      if (pid == 0) _exit(RunOnSmallDisk(game, t, folder, freeKb));
      int status = 0;
      waitpid(pid, &status, 0);
      // A child ended by a signal, as after an uncaught exception, counts as damage.
      int verdict = WIFEXITED(status) ? WEXITSTATUS(status) : kDamaged;
      std::filesystem::remove_all(folder);
      if (verdict == kNoMount) {
        std::printf("full disk: skipped: no tmpfs can be mounted here (needs root or user namespaces)\n");
        return true;
      }
      std::printf("%-9s %8d  %s\n", scenario.c_str(), freeKb, Name(verdict));
      clean = clean && (verdict == kAfterUntold || verdict == kBeforeTold || verdict == kRefusedToStart);
    }
  }
  return clean;
}

}  // namespace rb::crashtest
