#pragma once
// What the command line asked for. ParseCommandLine (CommandLine.h) fills it;
// the headless runner and the windowed loop both read it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace rb {

struct AppOptions {
  bool headless = false;
  float seconds = 60.0f;      // run length in seconds of frames
  bool secondsGiven = false;  // true when --seconds was on the command line
  uint64_t seed = 1;
  std::string dataDir;      // empty: environment or default folder
  std::string scene;        // empty: build index 0
  std::string script;       // --script FILE
  bool analytics = false;   // print the analytics events and exit
  bool printPrefs = false;  // print the preference store and exit
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::string screenshot;   // --screenshot FILE: save a frame and exit
  std::optional<float> at;  // --at T: when to take the screenshot (run seconds)
  bool verbose = false;     // --verbose: debug lines in the log too
  bool quiet = false;       // --quiet: errors only in the log

  // Values of the options the game registers (AppExtensions.h), by long name
  // without the dashes. Flags store "1"; options store their text.
  std::map<std::string, std::string, std::less<>> extra;
  bool Has(const std::string& name) const { return extra.count(name) != 0; }
};

}  // namespace rb
