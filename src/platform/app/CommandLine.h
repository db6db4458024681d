#pragma once
// The command line:
//   rotorbus [--headless] [--seconds S] [--seed N] [--data-dir DIR] [--scene NAME]
//            [--script FILE] [--analytics] [--print-prefs] [--window WxH]
//            [--fullscreen] [--screenshot FILE] [--at T] [--version]
// plus the options the game registers through AppExtensions.h.

#include <iosfwd>
#include <optional>

#include "platform/app/AppOptions.h"

namespace rb {

struct ParsedCommandLine {
  AppOptions options;
  // Set when the program should stop at once: 0 after --help or --version, 2 after a bad
  // flag or value (the message naming it has gone to err).
  std::optional<int> exitCode;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const argv[], std::ostream& out, std::ostream& err);

}  // namespace rb
