// The store addresses of the build and how they are checked.
#include <gtest/gtest.h>

#include "menus/StorePages.h"

namespace rb::test {
namespace {

// Problem returns an empty string for an acceptable address and otherwise a message containing the
// setting's name. The two addresses must also differ, so one cannot be pasted into both settings.
TEST(StorePagesTest, TheBuildsAddressesAreWebAddresses) {
  EXPECT_EQ(StorePages::Problem("ROTORBUS_MORE_GAMES_URL", StorePages::MoreGames()), "");
  EXPECT_EQ(StorePages::Problem("ROTORBUS_RATE_US_URL", StorePages::RateUs()), "");
  EXPECT_NE(StorePages::MoreGames(), StorePages::RateUs());
  EXPECT_TRUE(StorePages::CheckOnce());
}

TEST(StorePagesTest, AnythingButAnHttpAddressIsNamedAndRefused) {
  const char* bad[] = {"",
                       "store.example.com/app",
                       "file:///etc/passwd",
                       "javascript:alert(1)",
                       "https://",
                       "https://exa mple.com",
                       "https://example.com/\n; rm -rf ~",
                       "ftp://example.com/rotorbus"};
  for (const char* url : bad) {
    std::string problem = StorePages::Problem("ROTORBUS_RATE_US_URL", url);
    EXPECT_NE(problem.find("ROTORBUS_RATE_US_URL"), std::string::npos) << url;
    EXPECT_FALSE(StorePages::Open(url)) << url;
  }
  // The scheme is compared without regard to case, and a query is allowed.
  EXPECT_EQ(StorePages::Problem("X", "HTTPS://Store.Example.com/app?id=7"), "");
}

}  // namespace
}  // namespace rb::test
