// Where installed data is looked for: beside the program, then $XDG_DATA_DIRS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TestFolder.h"
#include "platform/storage/InstalledData.h"

namespace rb::testing_support {
namespace {

// Sets (or, with nullopt, unsets) a variable for one test.
class ScopedEnv {
 public:
  // The name pointer is kept, not copied, so it must outlive this object; the callers here pass
  // literals.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied at once, because the pointer from getenv may no longer hold it after
    // setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty old_ means the variable was not set, so it is unset again rather than left as an
    // empty string.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct XdgCase {
  const char* name;
  // nullopt leaves the variable unset, while "" sets it to nothing; both must give the two default
  // folders.
  std::optional<std::string> value;
  std::vector<std::string> folders;
};

class XdgDataDirsTest : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgDataDirsTest, GivesTheAppFolderInEachAbsoluteEntry) {
  ScopedEnv env("XDG_DATA_DIRS", GetParam().value);
  std::vector<std::string> folders = DataSearchFolders("no-such-app");
  EXPECT_EQ(folders, GetParam().folders) << "no share/no-such-app beside the test, so only the XDG folders";
}

// In the last case "share" is relative and the entry between the colons is empty, so only
// /srv/data is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, XdgDataDirsTest,
    ::testing::Values(XdgCase{"Unset", std::nullopt, {"/usr/local/share/no-such-app", "/usr/share/no-such-app"}},
                      XdgCase{"Empty", "", {"/usr/local/share/no-such-app", "/usr/share/no-such-app"}},
                      XdgCase{"InOrderTrailingSlashes",
                              "/opt/games/share/:/usr/share",
                              {"/opt/games/share/no-such-app", "/usr/share/no-such-app"}},
                      XdgCase{"RelativeAndEmptyEntriesSkipped", "share::/srv/data", {"/srv/data/no-such-app"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledDataTest, TheBuildFolderLinksTheSourceDataBesideItsPrograms) {
  // This entry is listed below as /nonexistent/rotorbus, after the folder beside the program: the
  // list is built without asking whether an XDG folder is there.
  ScopedEnv env("XDG_DATA_DIRS", "/nonexistent");
  std::vector<std::string> folders = DataSearchFolders("rotorbus");
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folders[0]) / "levels.json")) << folders[0];
  EXPECT_EQ(folders[1], "/nonexistent/rotorbus");
}

TEST(InstalledDataTest, FindsTheFirstFolderThatHoldsTheFile) {
  TestFolder a, b, c;
  WriteFile(b / "levels.json", "{}");
  WriteFile(c / "levels.json", "{}");
  std::filesystem::create_directory(a / "levels.json");  // a folder of that name is not the file
  // Folder a is passed over because its levels.json is a directory, then b wins over c by its
  // place in the list. With a alone the answer is an empty string.
  EXPECT_EQ(FindDataFile({a.path(), b.path(), c.path()}, "levels.json"), b / "levels.json");
  EXPECT_EQ(FindDataFile({a.path()}, "levels.json"), "");
}

}  // namespace
}  // namespace rb::testing_support
