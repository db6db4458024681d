// PNG files of frames: written whole or not at all, with errors naming the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/render/gl/Screenshot.h"

#include <stb_image.h>

namespace rb {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temporary directory. The process id in
// its name keeps test processes running side by side apart, and the folder is removed with its
// contents afterwards.
class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rotorbus-shot-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Owner rights are put back first, since a folder without write permission would not let its
    // entries be deleted.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(Screenshot, WritesThePixelsRowsTopToBottom) {
  int w = 3, h = 2;
  // Six different RGBA pixels, 3 * 2 * 4 = 24 bytes, so swapped rows, columns or channels would
  // show up in the comparison.
  std::vector<uint8_t> px = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
                             10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};
  std::string path = (dir_ / "a.png").string();
  ASSERT_EQ(gl::WritePng(path, w, h, px), "");
  int rw = 0, rh = 0, ch = 0;
  // The final 4 asks for four channels whatever the file holds, so the buffer read back has the
  // length of px.
  unsigned char* back = stbi_load(path.c_str(), &rw, &rh, &ch, 4);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(rw, 3);
  EXPECT_EQ(rh, 2);
  EXPECT_EQ(std::vector<uint8_t>(back, back + px.size()), px);
  stbi_image_free(back);
  EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(Screenshot, BadPathsAreRefusedWithTheirName) {
  // Exactly right for 2 x 2 pixels of four bytes, so in the cases below only the path can be at
  // fault.
  std::vector<uint8_t> px(4 * 4, 255);
  struct Case {
    std::string path;
    std::string mentions;
  } cases[] = {
      {(dir_ / "nowhere" / "x.png").string(), (dir_ / "nowhere").string()},
      {dir_.string(), dir_.string()},  // a folder
      {"", "no file name"},
  };
  for (const Case& c : cases) {
    std::string why = gl::WritePng(c.path, 2, 2, px);
    EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
  }
  if (geteuid() != 0) {  // root writes anywhere
    fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    std::string why = gl::CheckWritablePath((locked / "x.png").string());
    EXPECT_NE(why.find("not writable"), std::string::npos) << why;
    fs::permissions(locked, fs::perms::owner_all);
  }
  // An existing picture is not damaged by a failed write of a short buffer.
  std::string good = (dir_ / "keep.png").string();
  ASSERT_EQ(gl::WritePng(good, 2, 2, px), "");
  auto size = fs::file_size(good);
  // 20 x 20 pixels need 1600 bytes and px has 16, so the call must fail and leave the earlier file
  // at its size.
  EXPECT_NE(gl::WritePng(good, 20, 20, px), "");
  EXPECT_EQ(fs::file_size(good), size);
}

TEST_F(Screenshot, NextNameNeverOverwrites) {
  std::string first = gl::NextScreenshotPath(dir_.string());
  EXPECT_EQ(fs::path(first).parent_path(), dir_);
  EXPECT_EQ(fs::path(first).extension(), ".png");
  std::vector<uint8_t> px(4, 255);
  // The file has to exist before the next name is asked for. Nothing here expects two calls
  // without a write between them to differ.
  ASSERT_EQ(gl::WritePng(first, 1, 1, px), "");
  std::string second = gl::NextScreenshotPath(dir_.string());
  EXPECT_NE(second, first);
  ASSERT_EQ(gl::WritePng(second, 1, 1, px), "");
  EXPECT_NE(gl::NextScreenshotPath(dir_.string()), second);
}

}  // namespace
}  // namespace rb
