#pragma once
// What the game adds to the app: the --mode and --level options (stored as
// the mode and level screens would store them, before the first scene reads
// them), where the graphics level is kept, and the fields of the run status
// line. main calls this before RunApp; calling it again changes nothing.

#include <optional>

#include "platform/app/AppOptions.h"

namespace rb {

void RegisterGameExtensions();

// The "SelectedMode" and "CurrentLevel" the command line asks for, if any:
// --mode progression|free, and --level N (which implies progression).
struct StartSelections {
  std::optional<int> mode;
  std::optional<int> level;
};
StartSelections StartSelectionsOf(const AppOptions& options);

// Run-mode code that starts a session of its own selects through these.
void SelectMode(AppOptions& options, bool progression);
void SelectLevel(AppOptions& options, int level);

}  // namespace rb
