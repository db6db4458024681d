#pragma once
// Extension points for code above the engine (the autopilot, level checks):
// extra command-line options, run modes that replace the ordinary run, and
// set-up steps applied to every run session. Register them before RunApp.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/core/SceneManager.h"

namespace rb {

class Engine;
class RunSession;
struct Script;

// The game's part of the run status line. The app adds the scene name; fields
// left empty print as "-".
struct StatusReport {
  std::string phase = "None";  // LevelStart|Playing|Paused|Won|Lost|Loading|None
  std::string reason;          // why the mission was lost, "" otherwise
  std::optional<int> health;
  std::optional<float> timeLeft;  // seconds; empty when there is no time limit
  std::optional<int> kills;
  std::optional<int> cash;
  // Further "key=value" fields the game appends after cash (the bus's mode).
  std::vector<std::pair<std::string, std::string>> extra;
};
using StatusReporter = std::function<StatusReport(Engine&)>;

struct AppOption {
  std::string name;  // long name without the dashes: "levels" for --levels
  std::string help;
  bool flag = false;  // a switch without a value
  // For options with a value: returns an error text for a bad value, or "".
  std::function<std::string(const std::string& value)> check;
  // Called with the value (or "1" for a flag) once the command line is read
  // and checked, before any scene is built; for settings that scenes read.
  std::function<void(const std::string& value)> apply;
};

// What a run mode gets to work with.
struct AppContext {
  const AppOptions& options;
  const std::vector<SceneDefinition>& buildList;
  const Script& script;
  std::ostream& out;
  std::ostream& err;
};

struct RunMode {
  std::string name;
  // Whether the command line asks for this mode (usually: an option is set).
  std::function<bool(const AppOptions&)> wanted;
  // Runs instead of the ordinary session and returns the exit code.
  std::function<int(const AppContext&)> run;
};

void RegisterAppOption(AppOption option);
void RegisterRunMode(RunMode mode);
// Called on every RunSession the app creates, after its first scene is loaded.
void RegisterSessionSetup(std::function<void(RunSession&)> setup);
// The game's status reporter; a later registration replaces an earlier one.
// Without one, the status line says phase=None and "-" for the rest.
void RegisterStatusReporter(StatusReporter reporter);

const std::vector<AppOption>& RegisteredAppOptions();
const std::vector<RunMode>& RegisteredRunModes();
const std::vector<std::function<void(RunSession&)>>& RegisteredSessionSetups();
const StatusReporter& RegisteredStatusReporter();  // may be empty
// Forgets every registration (tests).
void ClearAppExtensions();

}  // namespace rb
