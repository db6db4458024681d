#pragma once
// The command-line side of the autopilot:
//
//   rotorbus --autoplay --mode progression --level 3   plays mission 3 to its
//       win or lose screen (or for --seconds when given);
//   rotorbus --autoplay --mode free --seconds 120      fights in free mode;
//   rotorbus --check-levels [--levels 1-10]            plays every level headless,
//       each in a data folder of its own, and prints what each took;
//   rotorbus (headless, no flags)                      a minute of free mode
//       played by the autopilot, so a first run on a server shows the game.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"

namespace rb {

class Autopilot;
class RunSession;

// Registers --autoplay, --check-levels and --levels, the run modes behind
// them and the default run, and the session setup that puts the autopilot in
// a run. Call before RunApp.
void RegisterAutoplay();

// Puts an autopilot into the session: it plays after every frame, and the run
// stops once the win or lose screen is up.
std::shared_ptr<Autopilot> AttachAutopilot(RunSession& session);
// The autopilot attached last, while its session lives.
std::shared_ptr<Autopilot> AttachedAutopilot();

// A run with no flags that choose what to run, where no window can open.
bool IsDefaultRun(const AppOptions& options);

// "A-B" or "N" into the first and last level; an error text for anything else.
struct LevelRange {
  int first = 1, last = 1;
};
std::optional<LevelRange> ParseLevelRange(const std::string& text, std::string& error);

// One row of the --check-levels table.
struct LevelCheck {
  int level = 0;
  std::string result;  // the phase the run ended in: Won, Lost (with reason), or where it stopped
  std::string reason;
  float timeLimit = 0, timeUsed = 0, timeLeft = 0;
  int healthStart = 0, healthLeft = 0;
  int kills = 0;
};
void PrintLevelChecks(const std::vector<LevelCheck>& rows, std::ostream& out);

}  // namespace rb
