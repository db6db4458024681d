/*
 * Turns argv into AppOptions, or into an exit code when the program should stop at once. Numbers
 * and the window size are first taken as text and checked by validators while CLI11 parses, then
 * converted once the parse has succeeded, so the AppOptions defaults stay for flags that were not
 * given. Registered options are added beside the built-in ones, and their apply callbacks run
 * last, when the whole command line has been accepted.
 */
#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ostream>

#include "platform/app/AppExtensions.h"

namespace rb {

namespace {

// Validators return "" for a good value, else what is wrong with it; CLI11
// puts the flag's name in front.
CLI::Validator Check(std::function<std::string(const std::string&)> check, const std::string& what) {
  // The description stays empty: the type name in the help already says what is wanted.
  return CLI::Validator([check](std::string& value) { return check(value); }, "", what);
}

// The number must fill the whole text: "5s" stops at the "s" and is refused, as are leading blanks
// or a plus sign. from_chars does accept "inf" and "nan", hence the isfinite test. Returns "" on
// success, like the validators built on it.
std::string ParseFloat(const std::string& text, float& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return "\"" + text + "\" is not a number";
  return "";
}

// Reads into a long long, so a caller can range-check a large value before narrowing it; one too
// large even for that is reported as an error.
std::string ParseInt(const std::string& text, long long& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return "\"" + text + "\" is not a whole number";
  return "";
}

// The float parse comes first, so text such as "abc" gets the not-a-number message and only a real
// number reaches the range test. Zero is refused here, unlike in NonNegativeSeconds.
std::string PositiveSeconds(const std::string& text) {
  float v = 0;
  if (auto e = ParseFloat(text, v); !e.empty()) return e;
  return v > 0 ? "" : "must be more than 0 seconds, got " + text;
}

std::string NonNegativeSeconds(const std::string& text) {
  float v = 0;
  if (auto e = ParseFloat(text, v); !e.empty()) return e;
  return v >= 0 ? "" : "must be 0 seconds or more, got " + text;
}

// Parses as unsigned, so "-1" fails at its minus sign, and a value past the 64-bit range fails
// instead of wrapping.
std::string Seed(const std::string& text) {
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return "\"" + text + "\" is not a whole number from 0";
  return "";
}

// Splits at the first "x": "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a whole number. width and height are written only on success, so a caller's defaults
// survive a bad text.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ParseInt(text.substr(0, x), w).empty() || !ParseInt(text.substr(x + 1), h).empty()) return false;
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::string WindowSize(const std::string& text) {
  int w = 0, h = 0;
  return ParseWindowSize(text, w, h) ? "" : "must be WIDTHxHEIGHT from 64x64 to 16384x16384, got \"" + text + "\"";
}

std::string NotEmpty(const std::string& text) { return text.empty() ? "must not be empty" : ""; }

// An option that takes a value must be given one, and a flag is never taken
// for it: "--data-dir --headless" would otherwise make a folder called
// "--headless". A value that starts with "--" can still be given as
// "--data-dir=--odd". Returns what is wrong, or "".
std::string MissingValue(CLI::App& app, int argc, const char* const argv[]) {
  // Scans the whole line before reporting anything, so "--data-dir --help" still gets the help
  // text.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return "";  // help comes first
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A bare "--" ends the options; what follows it is not checked here.
    if (arg == "--") break;
    // Short options and plain words are passed over, and "--name=value" already carries its value.
    if (arg.rfind("--", 0) != 0 || arg.find('=') != std::string::npos) continue;
    const CLI::Option* opt = app.get_option_no_throw(arg);
    // Unknown names are left for the parse to report, and flags expect no value.
    if (!opt || opt->get_items_expected_min() == 0) continue;
    std::string wanted = arg + " needs a value (" + opt->get_type_name() + ")";
    if (i + 1 >= argc) return wanted + " after it";
    std::string next = argv[i + 1];
    // Only a double dash counts as a flag, so "--at -1" passes here and is refused by the range
    // check on the value.
    if (next.rfind("--", 0) == 0) return wanted + ", but is followed by " + next;
    // Steps over the value so that it is not examined as an option itself.
    ++i;
  }
  return "";
}

}  // namespace

// Options are declared first, then argv is checked and parsed, then the texts are converted. Each
// early return sets exitCode, and the caller must look at it before using the options.
ParsedCommandLine ParseCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  ParsedCommandLine result;
  AppOptions& o = result.options;
  CLI::App app("Rotorbus: a transforming bus that drives and flies.", "rotorbus");
  app.get_formatter()->column_width(34);
  app.set_version_flag("--version", std::string("rotorbus ") + ROTORBUS_VERSION, "Print the version and exit");

  // These hold the raw text; an empty one after the parse means the flag was not given.
  std::string seconds, seed, window, at;
  app.add_flag("--headless", o.headless,
               "Run without a window or GPU, at 1/60 s per frame (silent unless ALSOFT_DRIVERS asks for a sound "
               "driver; then in real time)");
  // The option is kept so its count can later tell a given --seconds from the default: a windowed
  // run has a time limit only when the flag was given.
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of frames (headless: 60)")
                         ->type_name("S")
                         ->check(Check(PositiveSeconds, "S > 0"));
  app.add_option("--seed", seed, "Seed of the random generator")->type_name("N")->check(Check(Seed, "N >= 0"));
  app.add_option("--data-dir", o.dataDir, "Folder of the preference store and analytics log")
      ->type_name("DIR")
      ->check(Check(NotEmpty, "DIR"));
  app.add_option("--scene", o.scene, "Start at this scene instead of the first one")
      ->type_name("NAME")
      ->check(Check(NotEmpty, "NAME"));
  app.add_option("--script", o.script, "Play the timed input lines of FILE")
      ->type_name("FILE")
      ->check(Check(NotEmpty, "FILE"));
  app.add_flag("--analytics", o.analytics, "Print the recorded analytics events and exit");
  app.add_flag("--print-prefs", o.printPrefs, "Print the preference store as sorted key=value lines and exit");
  app.add_option("--window", window, "Window size")->type_name("WxH")->check(Check(WindowSize, "WxH"));
  app.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  auto* verboseFlag = app.add_flag("--verbose", o.verbose, "Log debug lines too");
  // The two flags exclude each other, so giving both is a parse error and ends with exit code 2.
  app.add_flag("--quiet", o.quiet, "Log errors only")->excludes(verboseFlag);
  auto* shotOpt = app.add_option("--screenshot", o.screenshot, "Save one frame to FILE and exit")
                      ->type_name("FILE")
                      ->check(Check(NotEmpty, "FILE"));
  // Needs --screenshot: given alone, --at is a parse error.
  app.add_option("--at", at, "When to take the screenshot, in seconds of the run")
      ->type_name("T")
      ->check(Check(NonNegativeSeconds, "T >= 0"))
      ->needs(shotOpt);

  // Options that code above the engine registered; their values land in extra.
  std::map<std::string, std::string> extraValues;
  // The options belong to app; these pointers are used after the parse to see which ones were
  // given.
  std::map<std::string, CLI::Option*> extraOpts;
  for (const AppOption& extra : RegisteredAppOptions()) {
    std::string flagName = "--" + extra.name;
    if (extra.flag) {
      extraOpts[extra.name] = app.add_flag(flagName, extra.help);
    } else {
      // CLI11 keeps a reference to this map entry and writes the value there during the parse.
      // std::map does not move its entries, so adding further options leaves earlier references
      // valid.
      CLI::Option* opt = app.add_option(flagName, extraValues[extra.name], extra.help);
      if (!extra.typeName.empty()) opt->type_name(extra.typeName);
      if (extra.check) opt->check(Check(extra.check, extra.typeName.empty() ? extra.name : extra.typeName));
      extraOpts[extra.name] = opt;
    }
  }

  try {
    // Has to run before the parse, which could otherwise take the following flag as the value.
    if (std::string missing = MissingValue(app, argc, argv); !missing.empty()) {
      err << "rotorbus: " << missing << "\nRun rotorbus --help for the list of options.\n";
      result.exitCode = 2;
      return result;
    }
    // Help and version requests arrive as exceptions too. Both types derive from ParseError, so
    // their handlers must stay ahead of the general one or they would end with exit code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    result.exitCode = 0;
    return result;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << '\n';
    result.exitCode = 0;
    return result;
  } catch (const CLI::ParseError& e) {
    err << "rotorbus: " << e.what() << "\nRun rotorbus --help for the list of options.\n";
    result.exitCode = 2;
    return result;
  }

  // The validators have already accepted these texts, so the conversions below do not check for
  // errors again.
  if (!seconds.empty()) {
    ParseFloat(seconds, o.seconds);
    o.secondsGiven = secondsOpt->count() > 0;
  }
  if (!seed.empty()) std::from_chars(seed.data(), seed.data() + seed.size(), o.seed);
  if (!window.empty()) ParseWindowSize(window, o.windowWidth, o.windowHeight);
  if (!at.empty()) {
    float t = 0;
    ParseFloat(at, t);
    o.at = t;
  }
  // Only options with a value have an entry in extraValues, so a missing entry marks a flag, which
  // is stored as "1".
  for (auto& [name, opt] : extraOpts)
    if (opt->count() > 0) o.extra[name] = extraValues.count(name) ? extraValues[name] : "1";
  // A separate pass in registration order, after extra is complete; an option that was not given
  // is not applied.
  for (const AppOption& extra : RegisteredAppOptions())
    if (extra.apply && o.Has(extra.name)) extra.apply(o.extra[extra.name]);
  return result;
}

}  // namespace rb
