#pragma once
// The two store pages of the main menu. Their addresses are settings of the
// build (ROTORBUS_MORE_GAMES_URL, ROTORBUS_RATE_US_URL); the configure step
// refuses addresses that are not http(s), and the game checks them again the
// first time the main menu loads, before any button can open one.

#include <string>
#include <string_view>

namespace rb {

class StorePages {
 public:
  // The makers' list of games, and this game's own listing.
  static std::string_view MoreGames();
  static std::string_view RateUs();

  // "" when url is an http(s) address the device opens; otherwise one line
  // naming the setting and the address.
  static std::string Problem(std::string_view setting, std::string_view url);
  // Checks both addresses once per process and writes a line to stderr for a
  // bad one; returns whether both are good. Later calls repeat the verdict.
  static bool CheckOnce();

  // Opens a page with the desktop's handler (never through a shell). An
  // address that failed the check opens nothing.
  static bool Open(std::string_view url);
};

}  // namespace rb
