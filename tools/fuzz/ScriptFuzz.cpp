// Fuzz target: the script parser and the check of its button and axis names
// against the game's bindings. Whatever the bytes, a script or one
// "file:line: reason" error with exit code 2, never a crash or a hang.

#include <cstdint>
#include <string>
#include <string_view>

#include "controls/GameControls.h"
#include "platform/app/AppError.h"
#include "platform/app/Script.h"
#include "platform/input/InputBindings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const rb::InputBindings bindings = rb::controls::BuildInputBindings();
  try {
    rb::Script script = rb::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    rb::CheckScriptInputs(script, bindings);
  } catch (const rb::AppError& e) {
    std::string message = e.what();
    if (e.exitCode() != 2 || message.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
  }
  return 0;
}
