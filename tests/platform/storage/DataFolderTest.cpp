// Choosing and preparing the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/storage/DataFolder.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TestFolder.h"

namespace rb {
namespace {

using testing_support::TestFolder;
using testing_support::WriteFile;

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, FlagThenVariableThenXdgThenHome) {
  struct Case {
    std::string flag;
    std::optional<std::string> rotorbusDir, xdg;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/flag", "/env", "/xdg", "/flag"},
      {"", "/env", "/xdg", "/env"},
      {"", "", "/xdg", "/xdg/rotorbus"},  // empty counts as unset
      {"", std::nullopt, "/xdg", "/xdg/rotorbus"},
      {"", std::nullopt, std::nullopt, "/home/player/.local/share/rotorbus"},
      {"", std::nullopt, "relative/xdg", "/home/player/.local/share/rotorbus"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& c : cases) {
    ScopedEnv dir("ROTORBUS_DATA_DIR", c.rotorbusDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(ChooseDataFolder(c.flag), c.expected) << "flag=" << c.flag;
  }
}

TEST(DataFolder, MissingFoldersAreCreated) {
  TestFolder root;
  std::string folder = root / "a/b/rotorbus";
  EXPECT_EQ(PrepareDataFolder(folder + "/"), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));  // the write probe is gone
}

TEST(DataFolder, AFolderThatCannotBeWrittenIsOneErrorNamingIt) {
  TestFolder root;
  WriteFile(root / "plain-file", "x");
  // Paths that refuse files even to root: below a plain file, or a plain file.
  for (std::string folder : {root / "plain-file/rotorbus", root / "plain-file", std::string("/proc/rotorbus-data")}) {
    try {
      PrepareDataFolder(folder);
      ADD_FAILURE() << "accepted " << folder;
    } catch (const StorageError& e) {
      EXPECT_EQ(e.path(), folder);
      EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace rb
