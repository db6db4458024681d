// The command line: what each flag sets, and the one message a bad one gets.
#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>

#include "platform/app/CommandLine.h"

namespace rb {
namespace {

// Passes the arguments the way main gets them, with the program name first. Both streams are
// collected here and copied out only when the caller gives a pointer. Mind the order: err comes
// before out in this helper, but ParseCommandLine takes the output stream first.
ParsedCommandLine Parse(std::vector<std::string> args, std::string* err = nullptr, std::string* out = nullptr) {
  args.insert(args.begin(), "rotorbus");
  std::vector<const char*> argv;
  // argv points into the strings held by args, so args must not grow or change between this loop
  // and the end of parsing.
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream o, e;
  ParsedCommandLine p = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
  if (err) *err = e.str();
  if (out) *out = o.str();
  return p;
}

TEST(CommandLineTest, EveryFlagLandsInTheOptions) {
  // The seed is 2^64 - 1, the largest 64-bit unsigned value, which would not survive a detour
  // through a signed integer or a double.
  ParsedCommandLine p = Parse({"--headless",
                               "--seconds",
                               "7.5",
                               "--seed",
                               "18446744073709551615",
                               "--data-dir",
                               "D",
                               "--scene",
                               "GamePlay",
                               "--script",
                               "s.txt",
                               "--analytics",
                               "--print-prefs",
                               "--window",
                               "800x600",
                               "--fullscreen",
                               "--screenshot",
                               "a.png",
                               "--at",
                               "2"});
  // ASSERT ends the test here if the parse was refused, since the option checks below would then
  // only repeat that one failure.
  ASSERT_FALSE(p.exitCode);
  const AppOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_FLOAT_EQ(o.seconds, 7.5f);
  EXPECT_TRUE(o.secondsGiven);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.dataDir, "D");
  EXPECT_EQ(o.scene, "GamePlay");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_TRUE(o.analytics && o.printPrefs && o.fullscreen);
  EXPECT_EQ(o.windowWidth, 800);
  EXPECT_EQ(o.windowHeight, 600);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.at, 2.0f);

  // With no arguments only the program name is passed. secondsGiven tells the default of 60 from a
  // 60 that was typed.
  AppOptions defaults = Parse({}).options;
  EXPECT_FALSE(defaults.headless);
  EXPECT_FLOAT_EQ(defaults.seconds, 60.0f);
  EXPECT_FALSE(defaults.secondsGiven);
  EXPECT_TRUE(defaults.extra.empty());
}

TEST(CommandLineTest, ABadFlagOrValueIsOneMessageNamingItAndExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // The refusals differ in kind. A seed of -1 is turned away, not wrapped round to the largest
  // unsigned value, and 10x10 is well formed but still refused as a window size.
  const Case cases[] = {
      {{"--fly"}, "--fly"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "ten"}, "--seconds"},
      {{"--seconds"}, "--seconds"},
      {{"--seed", "-1"}, "--seed"},
      {{"--window", "10x10"}, "--window"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--at", "1"}, "--at"},  // only with --screenshot
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::string err;
    ParsedCommandLine p = Parse(c.args, &err);
    EXPECT_EQ(p.exitCode, 2);
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
    // rfind with position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(err.rfind("rotorbus: ", 0), 0u) << err;
  }
}

TEST(CommandLineTest, AFlagIsNeverTakenForTheValueBeforeIt) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The wording depends on what comes next: a following flag is quoted in the message, while the
  // end of the line gives "after it". In the third case --seconds is not swallowed as a file name.
  const Case cases[] = {
      {{"--data-dir", "--headless"}, "rotorbus: --data-dir needs a value (DIR), but is followed by --headless"},
      {{"--headless", "--seconds"}, "rotorbus: --seconds needs a value (S) after it"},
      {{"--script", "--seconds", "1"}, "rotorbus: --script needs a value (FILE), but is followed by --seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string err;
    ParsedCommandLine p = Parse(c.args, &err);
    EXPECT_EQ(p.exitCode, 2);
    // Only the text before the first newline is compared, so further lines may follow the message.
    EXPECT_EQ(err.substr(0, err.find('\n')), c.message);
  }
  // A value that does start with dashes can still be given.
  ParsedCommandLine odd = Parse({"--data-dir=--odd", "--seconds", "1"});
  // The equals sign ties the value to its flag, so the leading dashes of --odd are not read as a
  // new flag.
  EXPECT_FALSE(odd.exitCode);
  EXPECT_EQ(odd.options.dataDir, "--odd");
  std::string err;
  EXPECT_EQ(Parse({"--seconds", "-3"}, &err).exitCode, 2);  // a negative time is refused for what it is
  EXPECT_NE(err.find("must be more than 0 seconds"), std::string::npos) << err;
}

TEST(CommandLineTest, HelpGoesToTheOutputAndExitsZero) {
  std::string err, out;
  ParsedCommandLine p = Parse({"--help"}, &err, &out);
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_NE(out.find("--script FILE"), std::string::npos) << out;
  EXPECT_EQ(err, "");
}

TEST(CommandLineTest, VersionIsOneLineOnTheOutputAndExitsZero) {
  std::string err, out;
  // The valid flag after --version changes nothing: the version is still printed and the exit code
  // is still 0.
  ParsedCommandLine p = Parse({"--version", "--headless"}, &err, &out);
  EXPECT_EQ(p.exitCode, 0);
  EXPECT_EQ(out.rfind("rotorbus ", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace rb
