/*
 * Holds the two store addresses, compiled in as macros, and tests them against what the device can
 * open. Problem turns one address into a message or an empty string, and CheckOnce runs it over
 * both and logs what it finds.
 */
#include "menus/StorePages.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/storage/Device.h"

#ifndef ROTORBUS_MORE_GAMES_URL
#error "ROTORBUS_MORE_GAMES_URL is set by src/menus/CMakeLists.txt"
#endif
#ifndef ROTORBUS_RATE_US_URL
#error "ROTORBUS_RATE_US_URL is set by src/menus/CMakeLists.txt"
#endif

namespace rb {

std::string_view StorePages::MoreGames() { return ROTORBUS_MORE_GAMES_URL; }
std::string_view StorePages::RateUs() { return ROTORBUS_RATE_US_URL; }

std::string StorePages::Problem(std::string_view setting, std::string_view url) {
  if (Device::IsOpenableURL(url)) return {};
  return std::string(setting) + " is not an http:// or https:// address: \"" + std::string(url) + "\"";
}

bool StorePages::CheckOnce() {
  // The initialiser of a local static runs on the first call alone, so the warnings are not logged
  // again.
  static const bool good = [] {
    bool ok = true;
    for (auto [setting, url] :
         {std::pair{"ROTORBUS_MORE_GAMES_URL", MoreGames()}, std::pair{"ROTORBUS_RATE_US_URL", RateUs()}}) {
      std::string problem = Problem(setting, url);
      // An address without a problem is passed over; a bad one does not end the loop either, so
      // both settings get reported.
      if (problem.empty()) continue;
      log::Warning(problem + "; the store button opens nothing");
      ok = false;
    }
    return ok;
  }();
  return good;
}

bool StorePages::Open(std::string_view url) { return Device::OpenURL(url); }

}  // namespace rb
