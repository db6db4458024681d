#pragma once
// The program from the command line to the exit code: parse the flags, read
// the script, run a registered run mode or print the stores when asked, else
// run a session, headless or in a window, and print its status line last.
// Exit codes: 0 a finished run, 1 a script step that could not be carried out
// or a failure during the run, 2 a bad flag, value, script or data folder.

#include <iosfwd>
#include <vector>

#include "platform/core/SceneManager.h"

namespace rb {

int RunApp(int argc, const char* const argv[], std::vector<SceneDefinition> buildList, std::ostream& out,
           std::ostream& err);

// A display to open a window on: $DISPLAY or $WAYLAND_DISPLAY is set.
bool HasDisplay();

}  // namespace rb
