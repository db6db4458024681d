#pragma once
// Saving frames as PNG files: the --screenshot picture and F12 shots.

#include <cstdint>
#include <string>
#include <vector>

namespace rb::gl {

// Writes RGBA8 rows (top to bottom) as a PNG. Returns "" on success, else a
// message naming the file and what went wrong.
std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// "" when a file can be created at path (its folder exists and is writable),
// else the reason, naming the path. Checked before a run so a bad
// --screenshot path fails at once instead of after the wait.
std::string CheckWritablePath(const std::string& path);

// A fresh file name in folder for an F12 shot: rotorbus-YYYYMMDD-HHMMSS.png,
// with -2, -3 ... appended when that name is taken.
std::string NextScreenshotPath(const std::string& folder);

}  // namespace rb::gl
