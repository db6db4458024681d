#pragma once
// Extension points for the game and the code above it (the autopilot, level
// checks): extra command-line options, run modes that replace the ordinary
// run, set-up steps applied to every run session, the fields of the status
// line and where the render quality level is kept. Register them before RunApp.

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

// The game's part of the run status line: "key=value" fields that follow the
// scene name, in order. Values are printed as given (see StatusLine.h for a
// quoted text).
using StatusFields = std::vector<std::pair<std::string, std::string>>;
using StatusReporter = std::function<StatusFields(Engine&)>;

struct AppOption {
  std::string name;  // long name without the dashes: "levels" for --levels
  std::string help;
  bool flag = false;  // a switch without a value
  // For options with a value: returns an error text for a bad value, or "".
  std::function<std::string(const std::string& value)> check;
  std::string typeName;  // what the help shows after the name ("N"); empty: TEXT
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
// Called on every RunSession the app creates, just before its first scene
// loads (the game stores what its options select, as its menus would).
void RegisterSessionPrelude(std::function<void(RunSession&)> prelude);
// Called on every RunSession the app creates, after its first scene is loaded.
void RegisterSessionSetup(std::function<void(RunSession&)> setup);
// The game's status reporter; a later registration replaces an earlier one.
// Without one, the status line names only the scene.
void RegisterStatusReporter(StatusReporter reporter);
// The render quality level (1 lowest to 3) a windowed run draws at, read
// every frame; without one, the renderer's own default.
void RegisterQualityLevel(std::function<int()> level);

// For the game to say the run cannot do what it was asked (a level that
// cannot start; the reason has gone to stderr): a headless run, which no one
// watches, ends after the current frame with this exit code, while a
// windowed run goes on showing the player what the game shows.
void EndHeadlessRun(int exitCode);
// The exit code asked for since the last call, if any, and forgets it.
std::optional<int> TakeHeadlessRunEnd();

const std::vector<AppOption>& RegisteredAppOptions();
const std::vector<RunMode>& RegisteredRunModes();
const std::vector<std::function<void(RunSession&)>>& RegisteredSessionPreludes();
const std::vector<std::function<void(RunSession&)>>& RegisteredSessionSetups();
const std::function<int()>& RegisteredQualityLevel();  // may be empty
const StatusReporter& RegisteredStatusReporter();      // may be empty
// Forgets every registration (tests).
void ClearAppExtensions();

}  // namespace rb
