/*
 * Starts the game as a child process, kills it with SIGKILL if asked, and collects how it ended
 * and what it wrote to stderr. RunGame sets up the file watch, spawns the game, waits for the
 * moment to kill, then reaps the child and reads its stderr file. Several threads may be doing
 * this at once.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace rb::crashtest {

namespace {

// argv is built before the fork because allocating memory in the forked child of a threaded
// program can deadlock. execv does not search PATH, so game must be a path; a failed exec shows as
// exit code 127.
pid_t Spawn(const std::string& game, std::vector<std::string> args, const std::string& errPath) {
  args.insert(args.begin(), game);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDWR);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Waits until a file named name in folder is written to, or the process is
// gone; false when it ended first.
bool WaitForFirstWrite(int watch, const std::string& name, pid_t pid) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      ssize_t n = read(watch, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        auto* e = reinterpret_cast<inotify_event*>(buffer + at);
        if (e->len > 0 && name == e->name && (e->mask & IN_MODIFY)) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    // WNOWAIT leaves the ended child in place for RunGame's waitpid to reap.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
      return false;
  }
}

}  // namespace

RunResult RunGame(const std::string& game, std::vector<std::string> args, const std::string& folder, KillAt when,
                  long delayMicros) {
  args.push_back("--data-dir");
  args.push_back(folder);
  // Two runs may share a folder (the pairs): each its own file.
  static std::atomic<unsigned> runs{0};
  // The file sits beside the folder, not in it, so a full disk mounted on the folder cannot stop
  // stderr from being kept.
  std::string errPath = folder + ".err-" + std::to_string(runs++);
  int watch = -1;
  if (when == KillAt::NearWrite) {
    // The watch must exist before the spawn, or an early write could be missed.
    watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, folder.c_str(), IN_MODIFY);
  }
  pid_t pid = Spawn(game, args, errPath);
  bool kill = when == KillAt::Random ||
              (when == KillAt::NearWrite && WaitForFirstWrite(watch, "prefs.sqlite3-wal", pid));
  if (kill) {
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
    ::kill(pid, SIGKILL);
  }
  if (watch >= 0) close(watch);
  int status = 0;
  waitpid(pid, &status, 0);
  RunResult r;
  // A run that finished before its kill came has killed false and its own exit code.
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errPath);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  unlink(errPath.c_str());
  return r;
}

}  // namespace rb::crashtest
