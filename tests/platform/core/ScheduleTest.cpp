// Scheduled calls and waiting routines against scaled time and activation.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace rb {
namespace {

// Checks how Invoke, InvokeRepeating and coroutines react to scaled time, deactivation and
// destruction. Timed only counts: its plain methods are the targets of scheduled calls, and its
// routines raise routineSteps each time they run on. The fixture loads one Timed and runs a frame,
// after which each test advances the engine and compares the counters.
class Timed : public Component {
 public:
  int calls = 0;
  int ticks = 0;
  int routineSteps = 0;
  bool routineEnded = false;
  void Fire() { ++calls; }
  void Tick() { ++ticks; }
  // The count is 1 at the first wait, 2 once the seconds have passed and 3 a frame later, when
  // routineEnded is set.
  Routine WaitThenCount(float seconds) {
    ++routineSteps;
    co_await Wait(seconds);
    ++routineSteps;
    co_await NextFrame();
    ++routineSteps;
    routineEnded = true;
  }
  // It has no end of its own, so only something outside can stop it, such as deactivating or
  // destroying its object.
  Routine EveryFrame() {
    for (;;) {
      ++routineSteps;
      co_await NextFrame();
    }
  }
};

class ScheduleTest : public ::testing::Test {
 protected:
  Timed& MakeTimed() {
    Timed* t = nullptr;
    engine.scenes().LoadImmediately("T", [&](Scene& s) { t = &s.CreateObject("A").AddComponent<Timed>(); });
    engine.Frame(1.0f / 60.0f);
    return *t;
  }
  Engine engine;
};

TEST_F(ScheduleTest, InvokeFiresOnceAfterItsDelay) {
  Timed& t = MakeTimed();
  t.Invoke(&Timed::Fire, 0.5f);
  EXPECT_TRUE(t.IsInvoking(&Timed::Fire));
  // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 and passes it.
  engine.Step(0.45f);
  EXPECT_EQ(t.calls, 0);
  engine.Step(0.1f);
  EXPECT_EQ(t.calls, 1);
  engine.Step(1.0f);
  EXPECT_EQ(t.calls, 1);
  EXPECT_FALSE(t.IsInvoking(&Timed::Fire));
}

TEST_F(ScheduleTest, InvokeRepeatingAndCancelByOperation) {
  Timed& t = MakeTimed();
  t.InvokeRepeating(&Timed::Tick, 0.0f, 0.25f);
  t.Invoke(&Timed::Fire, 10.0f);
  engine.Step(1.0f);
  // With no delay and a 0.25 s period, calls fall due at 0, 0.25, 0.5 and 0.75; the one at 1.0 may
  // land on either side of the last frame.
  EXPECT_GE(t.ticks, 4);
  EXPECT_LE(t.ticks, 5);
  t.CancelInvoke(&Timed::Tick);
  int ticks = t.ticks;
  engine.Step(1.0f);
  EXPECT_EQ(t.ticks, ticks);
  EXPECT_TRUE(t.IsInvoking(&Timed::Fire)) << "cancelling one operation leaves the others";
}

TEST_F(ScheduleTest, ScheduledCallsAndRoutinesFreezeAtTimeScaleZero) {
  Timed& t = MakeTimed();
  t.Invoke(&Timed::Fire, 0.2f);
  t.StartCoroutine(t.WaitThenCount(0.2f));
  EXPECT_EQ(t.routineSteps, 1) << "a routine runs to its first wait at once";
  Time::SetTimeScale(0.0f);
  engine.Step(2.0f);
  EXPECT_EQ(t.calls, 0);
  EXPECT_EQ(t.routineSteps, 1);
  Time::SetTimeScale(1.0f);
  engine.Step(0.3f);
  EXPECT_EQ(t.calls, 1);
  EXPECT_TRUE(t.routineEnded);
}

TEST_F(ScheduleTest, NextFrameRoutinesRunWhilePaused) {
  Timed& t = MakeTimed();
  Time::SetTimeScale(0.0f);
  t.StartCoroutine(t.EveryFrame());
  engine.Step(10.0f / 60.0f);
  // One step runs inside StartCoroutine, then one in each of the ten frames.
  EXPECT_EQ(t.routineSteps, 11);
}

TEST_F(ScheduleTest, DeactivationStopsRoutinesButNotScheduledCalls) {
  Timed& t = MakeTimed();
  t.Invoke(&Timed::Fire, 0.2f);
  t.StartCoroutine(t.EveryFrame());
  t.gameObject().SetActive(false);
  // Read after the deactivation, so the step taken at the start is already counted and any later
  // one would show.
  int steps = t.routineSteps;
  engine.Step(0.5f);
  EXPECT_EQ(t.routineSteps, steps) << "routines stop with their object";
  EXPECT_EQ(t.calls, 1) << "scheduled calls survive deactivation";
  t.gameObject().SetActive(true);
  engine.Step(0.1f);
  EXPECT_EQ(t.routineSteps, steps) << "a stopped routine does not come back";
}

TEST_F(ScheduleTest, ScheduledCallsAndRoutinesDieWithTheirComponent) {
  Timed& t = MakeTimed();
  t.Invoke(&Timed::Fire, 0.2f);
  t.StartCoroutine(t.EveryFrame());
  GameObject& go = t.gameObject();
  Destroy(go);
  engine.Step(0.5f);  // would crash or count if anything still ran on the freed component
  SUCCEED();
}

TEST_F(ScheduleTest, UntilResumesWhenTheConditionHolds) {
  Timed& t = MakeTimed();
  bool open = false;
  struct Waiter {
    // A static function takes its references as parameters, which the coroutine frame keeps.
    // Captures of a temporary lambda would be gone by the time the routine resumed.
    static Routine Run(Timed& t, bool& flag) {
      co_await Until([&flag] { return flag; });
      t.routineEnded = true;
    }
  };
  t.StartCoroutine(Waiter::Run(t, open));
  engine.Step(0.5f);
  EXPECT_FALSE(t.routineEnded);
  open = true;
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(t.routineEnded);
}

}  // namespace
}  // namespace rb
