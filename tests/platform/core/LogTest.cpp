// The log channel: levels shown per route, the program's name on every line,
// nested routes, the file sink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rb {
namespace {

// Sends lines through the log functions and compares the text that reaches the sinks. A LogRoute
// is in force from its construction to its destruction and carries a name, the most detailed level
// it shows and its sinks, so the tests use scopes to end routes and streams before they check the
// output. The rows of this type feed the parameterised test, one for each level.
struct LevelCase {
  const char* name;
  LogLevel shown;
  const char* expected;
};

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogLevelTest, ShowsTheLevelsUpToTheRoutesOne) {
  std::ostringstream err;
  LogRoute route("game", GetParam().shown, StreamLogSink(err));
  log::Error("e");
  log::Warning("w");
  log::Info("i");
  log::Debug("d");
  EXPECT_EQ(err.str(), GetParam().expected);
  // Enabled must agree with what is shown: true for Debug in the Verbose row alone.
  EXPECT_EQ(log::Enabled(LogLevel::Debug), GetParam().shown == LogLevel::Debug);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         ::testing::Values(LevelCase{"Quiet", LogLevel::Error, "game: e\n"},
                                           LevelCase{"Warnings", LogLevel::Warning, "game: e\ngame: w\n"},
                                           LevelCase{"Default", LogLevel::Info, "game: e\ngame: w\ngame: i\n"},
                                           LevelCase{"Verbose", LogLevel::Debug,
                                                     "game: e\ngame: w\ngame: i\ngame: d\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LogTest, AnInnerRouteHoldsUntilItEndsThenTheOuterOneAgain) {
  std::ostringstream outer, inner;
  LogRoute a("a", LogLevel::Info, StreamLogSink(outer));
  {
    // Takes over from the outer route until this scope ends; the outer stream gets nothing
    // meanwhile.
    LogRoute b("b", LogLevel::Info, StreamLogSink(inner));
    log::Warning(log::Format("%d lines", 2));
  }
  log::Warning("back");
  EXPECT_EQ(inner.str(), "b: 2 lines\n");
  EXPECT_EQ(outer.str(), "a: back\n");
}

TEST(LogTest, EverySinkOfTheRouteGetsTheLineAndTheFileAlsoTheTimeAndLevel) {
  std::string path = (std::filesystem::temp_directory_path() / "rotorbus-log-test.log").string();
  // Only the first line is read back, and one left by an earlier run could stand in its place.
  std::filesystem::remove(path);
  std::ostringstream err;
  {
    LogRoute route("game", LogLevel::Info, StreamLogSink(err));
    std::string error;
    route.AddSink(FileLogSink(path, error));
    ASSERT_EQ(error, "");
    log::Error("the level file is damaged");
  }
  EXPECT_EQ(err.str(), "game: the level file is damaged\n");
  // Opened after the route has ended, so that the sink is done with the file.
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  // "YYYY-MM-DD HH:MM:SS error: game: ..."
  ASSERT_GT(line.size(), 20u);
  // The date takes 10 characters, the space 1 and the time 8, so the fixed part starts at 19.
  EXPECT_EQ(line.substr(19), " error: game: the level file is damaged");
  std::filesystem::remove(path);
}

TEST(LogTest, AFileThatCannotBeWrittenSaysSo) {
  std::string error;
  // Failure shows in two ways: a null sink and a message naming the path.
  EXPECT_EQ(FileLogSink("/nonexistent-folder/x.log", error), nullptr);
  EXPECT_EQ(error, "cannot write the log file /nonexistent-folder/x.log");
}

TEST(LogTest, AStreamSendsEachLineAtItsLevelAndTheLastOneWhenItCloses) {
  std::ostringstream err;
  LogRoute route("game", LogLevel::Warning, StreamLogSink(err));
  {
    LogStream warnings(LogLevel::Warning);
    LogStream chatter(LogLevel::Info);
    // Pieces are gathered until a newline ends the line. The second line has none, so it waits
    // until the stream is destroyed.
    warnings << "could not save \""
             << "Cash"
             << "\"\nthe disk " << 100 << "% full";
    // Info lies beyond the route's Warning level, so even a finished line is dropped.
    chatter << "not shown\n";
    EXPECT_EQ(err.str(), "game: could not save \"Cash\"\n");
  }
  EXPECT_EQ(err.str(), "game: could not save \"Cash\"\ngame: the disk 100% full\n");
}

}  // namespace
}  // namespace rb
