// The game installed into a fresh prefix runs from any folder and finds its
// data there, with no source tree in sight.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Rotorbus.h"

namespace rb::testing_support {
namespace {

using ::testing::HasSubstr;

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Finished install = RunProgram({ROTORBUS_CMAKE, "--install", ROTORBUS_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.code, 0) << install.out << install.err;
  }

  // The installed program in another folder, with no source tree named and no
  // system data folder that could hold a copy.
  Finished RunInstalled(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/usr/bin/env",
                                    "-C",
                                    elsewhere.path(),
                                    "-u",
                                    "ROTORBUS_SOURCE_DIR",
                                    "XDG_DATA_DIRS=" + elsewhere / "no-such-folder",
                                    "ROTORBUS_DATA_DIR=" + data.path(),
                                    prefix / "bin/rotorbus"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(all);
  }

  TestFolder prefix, elsewhere, data;
};

TEST_F(InstallTest, LaysOutAProgramItsDataALauncherAndIcons) {
  for (const char* file :
       {"bin/rotorbus", "share/rotorbus/levels.json", "share/applications/rotorbus.desktop",
        "share/icons/hicolor/48x48/apps/rotorbus.png", "share/icons/hicolor/256x256/apps/rotorbus.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;
  EXPECT_THAT(ReadFile(prefix / "share/applications/rotorbus.desktop"), HasSubstr("\nExec=rotorbus\n"));
}

TEST_F(InstallTest, RunsAMissionFromAnotherFolder) {
  Finished run = RunInstalled(
      {"--headless", "--scene", "GamePlay", "--mode", "progression", "--level", "2", "--seconds", "1"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_THAT(run.LastLine(), HasSubstr("scene=GamePlay phase=LevelStart"));
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("levels.json")));
}

TEST_F(InstallTest, WithoutItsDataItSaysWhereItLooked) {
  std::filesystem::remove(prefix / "share/rotorbus/levels.json");
  Finished run = RunInstalled({"--headless", "--scene", "GamePlay", "--seconds", "1"});
  EXPECT_THAT(run.err, HasSubstr("levels.json was not found in any of: " + prefix / "share/rotorbus"));
}

}  // namespace
}  // namespace rb::testing_support
