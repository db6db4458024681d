// The analytics log: events appended in order with game and wall time, kept
// across launches.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/storage/Analytics.h"
#include "platform/storage/SqliteAnalyticsSink.h"
#include "platform/storage/TestFolder.h"

namespace rb {
namespace {

using testing_support::TestFolder;

// Wall-clock seconds with their fraction, so that two readings taken around the events can bracket
// the stored wallTime values.
double Now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

TEST(Analytics, EventsAreAppendedInOrderAndSurviveReopen) {
  TestFolder folder;
  double before = Now();
  {
    // Install hands back what was in place before, and the block puts that back at its end, so the
    // second half of the test opens the folder anew instead of asking this sink.
    auto previous = Analytics::Install(OpenSqliteAnalyticsSink(folder.path()));
    Engine engine;
    engine.scenes().LoadImmediately("T", [](Scene&) {});
    Analytics::ProgressionEvent("Start", "Start Level 1");
    // Moves game time from 0 to 2, so the first event is stamped 0.0 and the later two about 2.0.
    engine.Step(2.0f);
    Analytics::ProgressionEvent("Complete", "Won Level 1");
    Analytics::ProgressionEvent("Start", "Name with 'quotes'; DROP TABLE events");
    Analytics::Install(std::move(previous));
  }
  double after = Now();

  std::ostringstream log;
  auto sink = OpenSqliteAnalyticsSink(folder.path(), log);
  EXPECT_EQ(log.str(), "");
  // The values given here are stored as they are, with no engine to stamp them, which is why the
  // wallTime loop below stops after three events.
  sink->Append({"Start", "Lost Level 2", 1.5, 0.0});

  auto events = sink->All();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].status, "Start");
  EXPECT_EQ(events[0].name, "Start Level 1");
  EXPECT_DOUBLE_EQ(events[0].gameTime, 0.0);
  EXPECT_EQ(events[1].name, "Won Level 1");
  EXPECT_NEAR(events[1].gameTime, 2.0, 1e-3);
  EXPECT_EQ(events[2].name, "Name with 'quotes'; DROP TABLE events");
  EXPECT_EQ(events[3].name, "Lost Level 2");
  EXPECT_DOUBLE_EQ(events[3].gameTime, 1.5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(events[i].wallTime, before - 1.0);
    EXPECT_LE(events[i].wallTime, after + 1.0);
  }
}

TEST(Analytics, ADamagedLogIsMovedAsideLikeTheStore) {
  TestFolder folder;
  testing_support::WriteFile(folder / kAnalyticsFileName, "not a database at all, just text");
  std::ostringstream log;
  auto sink = OpenSqliteAnalyticsSink(folder.path(), log);
  // The message must name the damaged file, and the single event read back shows that the new log
  // started empty and works.
  EXPECT_NE(log.str().find(folder / kAnalyticsFileName), std::string::npos) << log.str();
  sink->Append({"Start", "Start Free Mode", 0.0, 0.0});
  EXPECT_EQ(sink->All().size(), 1u);
}

}  // namespace
}  // namespace rb
