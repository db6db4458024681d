// Device facts and the address check in front of the desktop's URL handler.
#include <gtest/gtest.h>

#include "platform/storage/Device.h"

namespace rb {
namespace {

TEST(Device, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // The refused entries each break one rule: no scheme, a scheme other than the two, no host, a
  // host that starts with a dash, a space or line break, or too great a length (20 + 3000
  // characters).
  const std::vector<Case> cases = {
      {"https://example.com", true},
      {"http://example.com/store?id=42#top", true},
      {"HTTPS://Example.COM/", true},
      {"https://user@host.example:8080/path", true},
      {"http://[::1]:8080/", true},
      {"", false},
      {"example.com", false},
      {"//example.com", false},
      {"https:example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"https://", false},
      {"http:///path-without-host", false},
      {"https://-oProxyCommand=x", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nsecond-line", false},
      {" https://example.com", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  // Keeps the accepted cases from starting a real browser; OpenURL still gives its verdict and
  // records the address.
  Device::SetOpensURLsOnDesktop(false);
  for (const Case& c : cases) {
    Device::OpenURL("https://marker.example");
    EXPECT_EQ(Device::IsOpenableURL(c.url), c.accepted) << c.url;
    EXPECT_EQ(Device::OpenURL(c.url), c.accepted) << c.url;
    EXPECT_EQ(Device::lastOpenedURL(), c.accepted ? c.url : "https://marker.example") << c.url;
  }
}

TEST(Device, MemoryOverrideAndQuitFlag) {
  int real = Device::SystemMemoryMB();
  EXPECT_GT(real, 0);
  Device::OverrideSystemMemoryMB(1499);
  EXPECT_EQ(Device::SystemMemoryMB(), 1499);
  // Zero takes the override away: 1499 was reported a moment ago, now the machine's own figure
  // returns.
  Device::OverrideSystemMemoryMB(0);
  EXPECT_EQ(Device::SystemMemoryMB(), real);

  // The flag is static and outlives a test, so it is cleared both before and after use.
  Device::ClearQuit();
  EXPECT_FALSE(Device::quitRequested());
  Device::Quit();
  EXPECT_TRUE(Device::quitRequested());
  Device::ClearQuit();
  EXPECT_FALSE(Device::quitRequested());
}

}  // namespace
}  // namespace rb
