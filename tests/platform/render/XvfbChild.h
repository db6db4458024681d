#pragma once
// Window tests need an X display. When the test process has none, the current
// test runs again in a child process under xvfb-run (a virtual X server with
// Mesa's software GL), and the parent reports the child's result. Without
// xvfb-run the test is skipped.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace rb::testing {

inline bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

inline std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

// Returns true when the caller should run the test body here (a display is
// there). Otherwise the test has already run in a child (its failure shows as
// this test's failure) or is skipped, and the caller returns at once.
inline bool RunHereOrInXvfb() {
  if (HaveDisplay()) return true;
  std::string xvfb = FindOnPath("xvfb-run");
  if (xvfb.empty()) return false;  // RB_NEEDS_DISPLAY skips before this
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {xvfb, "-a", "-s", "-screen 0 1280x720x24", self, filter};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // xvfb-run -a picks a free display number by looking for lock files, which
  // races when test programs run in parallel: one child at a time.
  int lock = open("/tmp/rotorbus-xvfb-tests.lock", O_CREAT | O_RDWR, 0666);
  if (lock >= 0) flock(lock, LOCK_EX);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, argv.data(), environ);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  if (lock >= 0) close(lock);  // also releases the lock
  EXPECT_EQ(rc, 0) << "could not start xvfb-run";
  if (rc != 0) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test failed under xvfb-run (its output is above)";
  return false;
}

}  // namespace rb::testing

// Use at the top of a test body that needs a window.
#define RB_NEEDS_DISPLAY()                                                              \
  do {                                                                                  \
    if (!::rb::testing::HaveDisplay() && ::rb::testing::FindOnPath("xvfb-run").empty()) \
      GTEST_SKIP() << "no display and no xvfb-run";                                     \
    if (!::rb::testing::RunHereOrInXvfb()) return;                                      \
  } while (0)
