// The player's saved progress through the game binary: a store written by an
// earlier version opens with every value as it was, a second copy of the game
// on the same folder is turned away, and a store that is only out of reach is
// left alone with one message.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Rotorbus.h"

namespace rb {
namespace {

using testing_support::Finished;
using testing_support::ReadFile;
using testing_support::RunRotorbus;
using testing_support::TestFolder;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Made by the game before purchases and wins became transactions: a first
// run, level 1 won with three marks, bus 2 bought and chosen.
const char* const kEarlierStore =
    "BGMPlayerActive=1\nBusUnlocked1=1\nBusUnlocked2=1\nBusUnlocked3=0\nBusUnlocked4=0\nBusUnlocked5=0\n"
    "Cash=0\nCurrentBus=2\nCurrentLevel=1\nFirstRun=1\nGraphicsQuality=3\nLevel1Accomplishment=3\n"
    "LevelsUnlocked=2\nSFXPlayerActive=1\nSelectedMode=1\n";

std::string EarlierStoreIn(const TestFolder& folder) {
  std::string data = folder / "data";
  fs::create_directories(data);
  fs::copy_file(std::string(ROTORBUS_E2E_DATA) + "/prefs-before-transactions.sqlite3", data + "/prefs.sqlite3");
  return data;
}

TEST(StoreTest, AStoreFromTheEarlierVersionKeepsEveryValue) {
  TestFolder folder;
  std::string data = EarlierStoreIn(folder);
  std::string bytes = ReadFile(data + "/prefs.sqlite3");
  Finished printed = RunRotorbus({"--print-prefs", "--data-dir", data});
  ASSERT_EQ(printed.code, 0) << printed.err;
  EXPECT_EQ(printed.out, kEarlierStore);
  EXPECT_EQ(ReadFile(data + "/prefs.sqlite3"), bytes) << "reading changed the file";

  // A launch through the boot scene to the main menu rewrites no default.
  Finished launch = RunRotorbus({"--headless", "--seconds", "7", "--data-dir", data});
  ASSERT_EQ(launch.code, 0) << launch.err;
  EXPECT_EQ(launch.LastLine().rfind("status scene=MainMenu ", 0), 0u) << launch.out;
  EXPECT_EQ(RunRotorbus({"--print-prefs", "--data-dir", data}).out, kEarlierStore);
}

TEST(StoreTest, ASecondGameOnTheSameFolderIsTurnedAwayAndNothingIsLost) {
  TestFolder folder;
  std::string data = EarlierStoreIn(folder);
  // The first copy sits in the main menu for a while.
  pid_t first = fork();
  if (first == 0) {
    execl(ROTORBUS_BINARY, ROTORBUS_BINARY, "--headless", "--seconds", "100000", "--data-dir", data.c_str(), "--scene",
          "MainMenu", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && !fs::exists(data + "/prefs.lock"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  Finished second = RunRotorbus({"--headless", "--seconds", "1", "--data-dir", data, "--level", "2"});
  EXPECT_EQ(second.code, 2);
  EXPECT_NE(second.err.find("the data folder " + data + " is in use by another copy"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("(process " + std::to_string(first) + ")"), std::string::npos) << second.err;
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  // Reading is fine meanwhile, and the second copy stored nothing.
  EXPECT_EQ(RunRotorbus({"--print-prefs", "--data-dir", data}).out, kEarlierStore);

  kill(first, SIGTERM);
  int status = 0;
  waitpid(first, &status, 0);
  Finished after = RunRotorbus({"--headless", "--seconds", "0.5", "--data-dir", data, "--level", "2"});
  EXPECT_EQ(after.code, 0) << after.err;
}

TEST(StoreTest, AStoreThePlayerCannotReadIsLeftAsItIsWithOneMessage) {
  TestFolder folder;
  std::string data = EarlierStoreIn(folder);
  fs::permissions(folder.path(), fs::perms::all);
  fs::permissions(data, fs::perms::all);
  std::string store = data + "/prefs.sqlite3";
  std::string bytes = ReadFile(store);
  fs::permissions(store, fs::perms::none);

  // Root reads any file, so the run is made as an ordinary user.
  std::vector<std::string> args = {"--headless", "--seconds", "1", "--data-dir", data};
  Finished f;
  if (geteuid() == 0) {
    std::vector<std::string> as = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                   ROTORBUS_BINARY};
    as.insert(as.end(), args.begin(), args.end());
    f = testing_support::RunProgram(as);
  } else {
    f = RunRotorbus(args);
  }
  EXPECT_EQ(f.code, 2);
  EXPECT_NE(f.err.find(store + ": Permission denied"), std::string::npos) << f.err;
  EXPECT_EQ(std::count(f.err.begin(), f.err.end(), '\n'), 1) << f.err;
  EXPECT_EQ(f.out, "");
  fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(store), bytes);
  for (auto& entry : fs::directory_iterator(data))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace rb
