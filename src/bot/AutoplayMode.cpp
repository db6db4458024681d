/*
 * Turns command-line options into games played by the autopilot: a single run with a summary line
 * at its end, or a check that plays a range of levels one after another and tabulates the results.
 * RegisterAutoplay hooks this into the app as options, run modes and a session setup that attaches
 * a pilot to a session whose options hold the autoplay key. Both kinds of run therefore make sure
 * that key is in their own copy of the options before they build a RunSession. From then on a
 * frame callback ticks the pilot and stops the session once the pilot is finished. A weak pointer
 * to the last pilot attached lets the summary find it after the run.
 */
#include "bot/AutoplayMode.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "bot/Autopilot.h"
#include "missions/GameManager.h"
#include "missions/PrefKeys.h"
#include "platform/app/App.h"
#include "platform/app/AppError.h"
#include "platform/app/AppExtensions.h"
#include "platform/app/RunSession.h"
#include "platform/app/Script.h"
#include "platform/app/WindowedRun.h"
#include "platform/storage/Prefs.h"
#include "scenes/GameExtensions.h"
#include "scenes/SceneNames.h"
#include "scenes/city/GameStatus.h"
#include "scenes/city/LevelFile.h"
#include "sounds/GameSounds.h"

namespace rb {

namespace {

constexpr const char* kAutoplay = "autoplay";
constexpr const char* kCheckLevels = "check-levels";
constexpr const char* kLevels = "levels";
constexpr const char* kTrace = "autoplay-trace";
// An autoplayed run without --seconds ends at the win or lose screen; this
// caps a free-mode fight that neither side can finish.
constexpr float kAutoplayCap = 1800.0f;
// The default run: a minute of free mode.
constexpr float kDefaultRunSeconds = 60.0f;
// A level check runs this long past the level's time limit before it gives up
// (the win screen comes 2.5 s after the last stage, a loss at once).
constexpr float kCheckSlack = 30.0f;
// Free mode sends its first two enemies before play starts.
constexpr int kFreeModeOpeningEnemies = 2;

// Discards what is written to it.
class NullBuffer : public std::streambuf {
 protected:
  // No buffer is set up, so characters end up here; handing the character back instead of EOF
  // reports success and keeps the stream out of its failed state.
  int overflow(int c) override { return c; }
};

void PrintSummary(const Autopilot& pilot, std::ostream& out) {
  GameManager* gm = GameManager::instance;
  MissionStatus r = GameStatusOf(gm);
  const AutopilotLog& log = pilot.log();
  // Without a GameManager this is false, and the run is reported as a mission.
  bool free = gm && !gm->progressionMode();
  std::ostringstream line;
  // The line is built in a stream of its own so that the fixed, one-decimal format does not stick
  // to the caller's stream.
  line << std::fixed << std::setprecision(1);
  line << "autopilot: " << (free ? "free mode" : "mission") << ", " << log.drivingSeconds << " s played";
  line << ", kills " << r.kills.value_or(0);
  if (free) {
    // Five enemies seen make three reinforcements; the clamp covers a run that stopped before both
    // opening enemies were counted.
    int reinforcements = std::max(0, log.enemiesSeen - kFreeModeOpeningEnemies);
    line << ", reinforcements " << reinforcements << " (" << log.enemiesSeen << " enemies in all)";
    line << ", cash " << r.cash.value_or(0) << " (stored cash " << Prefs::GetInt(pref::kCash) << ")";
  }
  if (r.health) line << ", health " << *r.health;
  if (r.timeLeft) line << ", time left " << *r.timeLeft << " s";
  line << ", taps " << log.taps << ", rocket and grenade presses " << log.weaponPresses << ", phase " << r.phase;
  if (!r.reason.empty()) line << " (" << r.reason << ")";
  out << line.str() << '\n';
}

int RunAutoplay(const AppContext& ctx) {
  AppOptions options = ctx.options;
  bool defaultRun = !options.Has(kAutoplay);
  // Without the autoplay key, this mode can only have been picked through IsDefaultRun.
  if (defaultRun) {
    ctx.err << "rotorbus: no display and no flags: the autopilot plays " << kDefaultRunSeconds
            << " s of free mode (see --help for the rest)\n";
    options.headless = true;
    SelectMode(options, false);
    options.seconds = kDefaultRunSeconds;
    options.secondsGiven = true;
    // The session setup looks for this key, so without it the default run would have no pilot.
    options.extra[kAutoplay] = "1";
  }
  // The default run has already set its own length, so the cap reaches only an explicit --autoplay
  // without --seconds.
  if (!options.secondsGiven) options.seconds = kAutoplayCap;
  // The autopilot plays missions; the menus before them are for people.
  if (options.scene.empty()) options.scene = scene_names::kGamePlay;
  if (!options.headless && !HasDisplay()) {
    ctx.err << "rotorbus: no display found (DISPLAY and WAYLAND_DISPLAY are unset), running headless\n";
    options.headless = true;
  }
  sounds::Preload();
  RunSession session(options, ctx.buildList, ctx.script, ctx.out, ctx.err);
  session.Start();
  int code = options.headless ? session.RunHeadless() : RunWindowed(session, options);
  // The session's frame callback owns the pilot, so the summary has to be printed while the
  // session is still in scope.
  if (auto pilot = AttachedAutopilot()) PrintSummary(*pilot, ctx.out);
  ctx.out << session.StatusLine() << '\n';
  ctx.out.flush();
  return code;
}

std::string MakeCheckFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rotorbus-check-XXXXXX").string();
  // mkdtemp creates the folder and overwrites the X's in place, so the string must be writable and
  // afterwards holds the real path.
  if (!mkdtemp(pattern.data())) throw AppError("--check-levels: cannot make a data folder under " + pattern, 2);
  return pattern;
}

// Plays one level in a headless session and reads the outcome from the game's status. The settings
// that matter are overridden in a copy, so the caller's options stay the same for the next level.
LevelCheck CheckLevel(const AppContext& ctx, const LevelDefinition& def) {
  AppOptions options = ctx.options;
  options.headless = true;
  SelectLevel(options, def.number);
  options.scene = scene_names::kGamePlay;
  options.script.clear();
  // A level with a 120 s limit may run for 160 s before the session gives up.
  options.seconds = def.TimeToComplete + kCheckSlack + 10.0f;
  options.secondsGiven = true;
  options.extra[kAutoplay] = "1";
  std::string folder = MakeCheckFolder();
  options.dataDir = folder;

  LevelCheck row;
  row.level = def.number;
  row.timeLimit = def.TimeToComplete;
  row.healthStart = def.PlayerHealth;
  {
    // The sink and its stream are declared before the session that writes to them, so they outlive
    // it. The enclosing block ends the session before its data folder is deleted, and the status
    // is read while the game still exists.
    NullBuffer sink;
    std::ostream quiet(&sink);
    RunSession session(options, ctx.buildList, Script{}, quiet, ctx.err);
    session.Start();
    session.RunHeadless();
    MissionStatus r = GameStatusOf(GameManager::instance);
    row.result = r.phase;
    row.reason = r.reason;
    // A missing time counts as none left, so the whole limit shows as used; with 45.5 s left of
    // 120, the time used is 74.5 s.
    row.timeLeft = r.timeLeft.value_or(0.0f);
    row.timeUsed = def.TimeToComplete - row.timeLeft;
    row.healthLeft = r.health.value_or(0);
    row.kills = r.kills.value_or(0);
  }
  // The error_code overload does not throw on a failed delete, so a leftover folder cannot cost
  // the level its result.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return row;
}

int RunCheckLevels(const AppContext& ctx) {
  std::string error;
  std::optional<LevelFile> file = LoadLevelFile(LevelFilePath(), error);
  if (!file) throw AppError(error, 2);
  int count = static_cast<int>(file->levels.size());
  LevelRange range{1, count};
  if (auto it = ctx.options.extra.find(kLevels); it != ctx.options.extra.end()) {
    auto parsed = ParseLevelRange(it->second, error);
    if (!parsed) throw AppError("--levels: " + error, 2);
    range = *parsed;
  }
  // Checking the upper end is enough: ParseLevelRange has already ensured that the first level is
  // at least 1 and not above the last.
  if (range.last > count)
    throw AppError("--levels: " + file->path + " defines levels 1 to " + std::to_string(count) + ", not " +
                       std::to_string(range.last),
                   2);
  sounds::Preload();
  std::vector<LevelCheck> rows;
  for (int n = range.first; n <= range.last; ++n) {
    rows.push_back(CheckLevel(ctx, file->levels[static_cast<size_t>(n - 1)]));
    // Progress goes to the error stream, which leaves the table by itself on the output.
    ctx.err << "rotorbus: level " << n << ": " << rows.back().result << "\n";
  }
  PrintLevelChecks(rows, ctx.out);
  ctx.out.flush();
  bool allWon = std::all_of(rows.begin(), rows.end(), [](const LevelCheck& r) { return r.result == "Won"; });
  return allWon ? 0 : 1;
}

std::weak_ptr<Autopilot>& LastAutopilot() {
  static std::weak_ptr<Autopilot> last;
  return last;
}

}  // namespace

// Null when no autopilot was attached or the last one is gone.
std::shared_ptr<Autopilot> AttachedAutopilot() { return LastAutopilot().lock(); }

std::shared_ptr<Autopilot> AttachAutopilot(RunSession& session) {
  auto pilot = std::make_shared<Autopilot>(session.engine());
  bool trace = session.options().Has(kTrace);
  pilot->SetTracing(trace);
  // The callback's shared pointer keeps the pilot alive even when the caller drops the returned
  // one; mutable lets nextTrace advance between frames.
  session.OnFrame([pilot, trace, nextTrace = 0.0](RunSession& s) mutable {
    pilot->Tick();
    if (trace && s.runTime() >= nextTrace) {
      // Counted from the current time, not the missed mark, so a long frame is not followed by a
      // burst of catch-up lines.
      nextTrace = s.runTime() + 1.0;
      s.err() << "autopilot " << std::fixed << std::setprecision(1) << s.runTime() << " s: " << pilot->intent() << "\n";
    }
    // The code passed is 0 for a win and a loss alike.
    if (pilot->finished()) s.Stop(0);
  });
  LastAutopilot() = pilot;
  return pilot;
}

// --headless by itself still counts as a default run, even where a display exists.
bool IsDefaultRun(const AppOptions& o) {
  return o.extra.empty() && o.script.empty() && o.scene.empty() && !o.analytics && !o.printPrefs &&
         o.screenshot.empty() && !o.secondsGiven && !o.at && (o.headless || !HasDisplay());
}

std::optional<LevelRange> ParseLevelRange(const std::string& text, std::string& error) {
  auto number = [](const std::string& s, int& out) {
    // Four digits at most, and nothing but digits, so stoi below can neither throw nor overflow;
    // "0" passes here but fails the test for at least 1.
    if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return out >= 1;
  };
  LevelRange range;
  size_t dash = text.find('-');
  // "7" gives 7 to 7, the comma expression copying first into last, and "3-10" gives 3 to 10. "-5"
  // fails on its empty first half, "1-2-3" on the dash left in its second.
  bool ok = dash == std::string::npos
                ? number(text, range.first) && ((range.last = range.first), true)
                : number(text.substr(0, dash), range.first) && number(text.substr(dash + 1), range.last);
  // Also turns down a backward range such as 5-3.
  if (!ok || range.last < range.first) {
    error = "\"" + text + "\" is not a level or a range of levels such as 1-10";
    return std::nullopt;
  }
  return range;
}

void PrintLevelChecks(const std::vector<LevelCheck>& rows, std::ostream& out) {
  char line[256];
  std::snprintf(line, sizeof line, "%-5s  %-6s  %-9s  %-9s  %-11s  %-5s  %s\n", "level", "result", "time_used",
                "time_left", "health_left", "kills", "reason");
  out << line;
  for (const LevelCheck& r : rows) {
    // Paired values are first joined into one string, such as "74.5/120", so that each pair can be
    // padded as a single column.
    char used[32], left[32], health[32];
    std::snprintf(used, sizeof used, "%.1f/%.0f", r.timeUsed, r.timeLimit);
    std::snprintf(left, sizeof left, "%.1f", r.timeLeft);
    std::snprintf(health, sizeof health, "%d/%d", r.healthLeft, r.healthStart);
    std::snprintf(line, sizeof line, "%-5d  %-6s  %-9s  %-9s  %-11s  %-5d  %s\n", r.level, r.result.c_str(), used, left,
                  health, r.kills, r.reason.empty() ? "-" : r.reason.c_str());
    out << line;
  }
  int won = static_cast<int>(
      std::count_if(rows.begin(), rows.end(), [](const LevelCheck& r) { return r.result == "Won"; }));
  out << won << " of " << rows.size() << " levels won\n";
}

void RegisterAutoplay() {
  RegisterAppOption({kAutoplay,
                     "let the autopilot play: it presses OK, drives to the checkpoints and fights "
                     "(with --mode and --level; the run ends at the win or lose screen or after --seconds)",
                     true,
                     {}});
  RegisterAppOption({kCheckLevels,
                     "play every level headless with the autopilot and print a table of the "
                     "results; exits 1 when a level is not won",
                     true,
                     {}});
  // The validator returns an empty string to accept the value. It checks only the form; whether
  // the levels exist is known once RunCheckLevels has loaded the level file.
  RegisterAppOption({kLevels, "the levels --check-levels plays: N or A-B", false, [](const std::string& value) {
                       std::string error;
                       return ParseLevelRange(value, error) ? std::string() : error;
                     }});
  RegisterAppOption({kTrace, "with --autoplay: print what the autopilot is doing, once a second", true, {}});
  RegisterRunMode({kCheckLevels, [](const AppOptions& o) { return o.Has(kCheckLevels); }, RunCheckLevels});
  // --levels alone would be ignored without a word.
  RegisterRunMode({"levels without check-levels",
                   [](const AppOptions& o) { return o.Has(kLevels) && !o.Has(kCheckLevels); },
                   [](const AppContext&) -> int { throw AppError("--levels only goes with --check-levels", 2); }});
  // IsDefaultRun requires the extra options to be empty, so it cannot claim a run that has
  // --check-levels or --levels.
  RegisterRunMode({kAutoplay, [](const AppOptions& o) { return o.Has(kAutoplay) || IsDefaultRun(o); }, RunAutoplay});
  // This also serves the sessions CheckLevel builds, since it sets the same key.
  RegisterSessionSetup([](RunSession& session) {
    if (session.options().Has(kAutoplay)) AttachAutopilot(session);
  });
}

}  // namespace rb
