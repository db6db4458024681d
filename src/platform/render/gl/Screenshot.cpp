/*
 * Saves RGBA pixels as a PNG and picks unused names for screenshots. CheckWritablePath and
 * WritePng report failure as a message, with an empty string meaning success. WritePng runs the
 * path check itself before it encodes anything.
 */
#include "platform/render/gl/Screenshot.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace rb::gl {

namespace fs = std::filesystem;

std::string CheckWritablePath(const std::string& path) {
  if (path.empty()) return "no file name given";
  fs::path p(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return "\"" + path + "\" is a folder, not a file name";
  // A bare file name has no parent, so the current folder is checked instead.
  fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "the folder \"" + folder.string() + "\" of \"" + path + "\" does not exist";
  if (access(folder.c_str(), W_OK) != 0)
    return "the folder \"" + folder.string() + "\" of \"" + path + "\" is not writable";
  // Renaming needs write access to the folder only and would replace a read-only file, so the file
  // itself is checked too.
  if (fs::exists(p, ec) && access(p.c_str(), W_OK) != 0) return "\"" + path + "\" exists and is not writable";
  return "";
}

std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Multiplied as size_t so large dimensions do not overflow int. A 1280 x 720 picture needs
  // 3,686,400 bytes; extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return "cannot write \"" + path + "\": the picture is empty";
  if (std::string why = CheckWritablePath(path); !why.empty()) return "cannot write \"" + path + "\": " + why;
  // Written beside the target and renamed over it, so a failed write never
  // leaves half a picture under the final name.
  std::string temp = path + ".part";
  // Cleared so that an older error is not reported as the cause of this one.
  errno = 0;
  if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
    std::string reason = errno ? std::strerror(errno) : "the PNG encoder failed";
    std::error_code ec;
    fs::remove(temp, ec);
    return "cannot write \"" + path + "\": " + reason;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return "cannot write \"" + path + "\": " + ec.message();
  }
  return "";
}

std::string NextScreenshotPath(const std::string& folder) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path base = fs::path(folder) / ("rotorbus-" + std::string(stamp));
  fs::path candidate = base.string() + ".png";
  std::error_code ec;
  // The plain name is tried first, then "-2", "-3" and so on, for shots within the same second.
  // The name is not reserved, as no file is created here.
  for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base.string() + "-" + std::to_string(n) + ".png";
  return candidate.string();
}

}  // namespace rb::gl
