#pragma once
// One run of the game: the engine, the UI layer, the preference store and the
// analytics log in the data folder, the build list, the script. The headless
// runner and the windowed loop both drive it one frame at a time.
//
//   RunSession session(options, MakeBuildList(), LoadScript(path), std::cout, std::cerr);
//   session.Start();
//   int code = session.RunHeadless();      // or: while (!session.Frame(dt)) ...
//   std::cout << session.StatusLine() << "\n";

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AppExtensions.h"
#include "platform/app/AppOptions.h"
#include "platform/app/Script.h"
#include "platform/app/ScriptPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rb {

class AnalyticsSink;
class PrefStore;
class UiLayer;

// Headless runs step this much time per frame, so a run repeats exactly.
inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// Throws AppError (exit code 2) when --scene names no scene of the build list.
void CheckStartScene(const AppOptions& options, const std::vector<SceneDefinition>& buildList);

class RunSession {
 public:
  // Chooses and prepares the data folder (--data-dir, $ROTORBUS_DATA_DIR,
  // $XDG_DATA_HOME/rotorbus, ~/.local/share/rotorbus), opens the preference
  // store and the analytics log there and installs them for the game, and
  // makes the engine seeded with --seed. Throws StorageError when the folder
  // cannot be used. The session keeps its own copy of the script.
  RunSession(const AppOptions& options, std::vector<SceneDefinition> buildList, Script script, std::ostream& out,
             std::ostream& err);
  // Unloads the scene, then puts back the stores that were installed before.
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Runs the registered session preludes, loads --scene (or build index 0)
  // and runs the registered session setups. Throws AppError (exit code 2) for
  // a scene name not in the build list.
  void Start();

  // One frame of realDeltaSeconds: the script's due lines, then the engine's
  // frame. Returns the exit code once the run is over: the script quit or
  // failed, the game asked to quit, Stop was called, a headless run's game
  // said it cannot go on (EndHeadlessRun) or the time is up (headless:
  // --seconds, 60 by default; windowed: only a given --seconds).
  std::optional<int> Frame(float realDeltaSeconds);
  // Frames of kHeadlessFrameTime until the run is over; returns the exit code.
  // With a sound device open they keep real time, as its mixer does.
  int RunHeadless();

  // Ends the run after the current frame with this exit code (run modes, the
  // autopilot).
  void Stop(int exitCode);
  // Called after every frame (run modes, the autopilot).
  void OnFrame(std::function<void(RunSession&)> callback) { frameCallbacks_.push_back(std::move(callback)); }

  // Start has run (Frame runs it when nobody did).
  bool started() const { return started_; }
  Engine& engine() { return *engine_; }
  UiLayer& ui() { return *ui_; }
  const AppOptions& options() const { return options_; }
  const std::string& dataFolder() const { return dataFolder_; }
  bool headless() const { return options_.headless; }
  // Unscaled seconds of frames run so far.
  double runTime() const;
  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

  // The game's fields of the status line (the registered reporter), and the
  // line a run prints last.
  StatusFields Status();
  std::string StatusLine();

 private:
  bool TimeIsUp() const;
  // A headless run stops with the code the game gave EndHeadlessRun.
  void EndIfTheGameCannotGoOn();

  AppOptions options_;
  std::vector<SceneDefinition> buildList_;
  Script script_;  // before player_, which plays it
  std::ostream& out_;
  std::ostream& err_;
  std::string dataFolder_;
  // What the stores report (a refused write, a damaged file moved aside) goes
  // to the log, and so into a windowed run's log file too.
  LogStream storeLog_{LogLevel::Error};
  std::unique_ptr<PrefStore> previousPrefs_;
  std::unique_ptr<AnalyticsSink> previousAnalytics_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiLayer> ui_;
  ScriptPlayer player_;
  std::optional<double> timeLimit_;
  std::optional<int> stopCode_;
  std::vector<std::function<void(RunSession&)>> frameCallbacks_;
  bool started_ = false;
};

}  // namespace rb
