// Fuzz target: the level file parser. Whatever the bytes, it returns a file
// or one line naming the file, and never crashes, hangs or trips a sanitizer.

#include <cstdint>
#include <string>
#include <string_view>

#include "scenes/city/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto file = rb::ParseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
  bool oneLine = error.rfind("fuzz.json: ", 0) == 0 && error.find('\n') == std::string::npos;
  if (file ? !error.empty() : !oneLine) __builtin_trap();
  return 0;
}
