#include "platform/app/App.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/app/AppError.h"
#include "platform/app/AppExtensions.h"
#include "platform/app/CommandLine.h"
#include "platform/app/RunSession.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Log.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SqliteAnalyticsSink.h"
#include "platform/storage/SqlitePrefStore.h"
#include "platform/storage/StorageError.h"

namespace rb {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// --analytics and --print-prefs: what the data folder holds, then exit. They
// only read: a folder or store that is not there prints nothing, a damaged
// one is reported and left for the game to deal with, and a game running on
// the folder meanwhile is not disturbed.
int PrintStores(const AppOptions& options, std::ostream& out, std::ostream& err) {
  std::string folder = ChooseDataFolder(options.dataDir);
  std::error_code ec;
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
    throw StorageError(folder, "the data folder " + folder + " is not a folder");
  if (options.analytics) {
    auto sink = ReadSqliteAnalyticsSink(folder, err);
    for (const ProgressionEvent& e : sink->All()) out << e.status << ' ' << e.name << '\n';
  }
  if (options.printPrefs) {
    auto prefs = ReadSqlitePrefStore(folder, err);
    for (const auto& [key, value] : prefs->All()) out << key << '=' << value << '\n';
  }
  out.flush();
  return 0;
}

int Run(int argc, const char* const argv[], std::vector<SceneDefinition> buildList, std::ostream& out,
        std::ostream& err, LogRoute& logRoute) {
  ParsedCommandLine parsed = ParseCommandLine(argc, argv, out, err);
  if (parsed.exitCode) return *parsed.exitCode;
  AppOptions options = parsed.options;
  logRoute.SetShown(options.quiet ? LogLevel::Error : options.verbose ? LogLevel::Debug : LogLevel::Info);

  Script script;
  if (!options.script.empty()) script = LoadScript(options.script);
  CheckStartScene(options, buildList);

  for (const RunMode& mode : RegisteredRunModes())
    if (mode.wanted && mode.wanted(options)) return mode.run(AppContext{options, buildList, script, out, err});

  if (options.analytics || options.printPrefs) return PrintStores(options, out, err);

  if (!options.headless && !HasDisplay()) {
    if (!options.screenshot.empty())
      throw AppError("--screenshot needs a window, and no display was found (DISPLAY and WAYLAND_DISPLAY are unset)",
                     2);
    log::Warning("no display found (DISPLAY and WAYLAND_DISPLAY are unset), running headless");
    options.headless = true;
  }
  if (options.headless && !options.screenshot.empty())
    throw AppError("--screenshot needs a window: run without --headless", 2);

  RunSession session(options, std::move(buildList), std::move(script), out, err);
  if (!options.headless) {
    // A windowed run has no terminal to read: its log also goes to a file,
    // fresh each run, the previous run's kept beside it.
    std::string path = session.dataFolder() + "/rotorbus.log", error;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, path + ".1", ec);
    if (auto file = FileLogSink(path, error))
      logRoute.AddSink(std::move(file));
    else
      log::Warning(error);
  }
  // A windowed run starts its session on its first frame, once the window
  // is open: the first launch's boot step then knows the renderer it picks a
  // graphics level for, and a display that cannot be opened changes nothing.
  if (options.headless) session.Start();
  int code = options.headless ? session.RunHeadless() : RunWindowed(session, options);
  if (session.started()) out << session.StatusLine() << '\n';
  out.flush();
  return code;
}

}  // namespace

bool HasDisplay() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

int RunApp(int argc, const char* const argv[], std::vector<SceneDefinition> buildList, std::ostream& out,
           std::ostream& err) {
  // Past a file size limit (ulimit -f) a write should fail and be reported
  // like a full disk, not kill the game with SIGXFSZ.
  std::signal(SIGXFSZ, SIG_IGN);
  // Every log line of the run goes to err ("rotorbus: ..."), at Info until
  // the command line says otherwise.
  LogRoute logRoute("rotorbus", LogLevel::Info, StreamLogSink(err));
  try {
    return Run(argc, argv, std::move(buildList), out, err, logRoute);
  } catch (const AppError& e) {
    log::Error(e.what());
    return e.exitCode();
  } catch (const StorageError& e) {
    log::Error(e.what());
    return 2;
  } catch (const std::exception& e) {
    log::Error(e.what());
    return 1;
  }
}

}  // namespace rb
