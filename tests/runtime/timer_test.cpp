/*
 * Checks how a span of server time is turned into whole steps of 0.02 s, and how a timer fed with
 * step counts behaves while stopped, running, set again and cleared.
 */
#include "runtime/timer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(TimerTest, StepsBetweenServerTimes) {
  struct Case {
    double prev, now;
    int steps;
  };
  const Case cases[] = {
      {0.0, 0.02, 1},  {12.34, 12.36, 1},  {12.34, 12.40, 3}, {5.0, 5.0, 0},
      {0.0, 0.0, 0},   {100.0, 100.01, 0}, {0.0, 1.0, 50},    {12.36, 12.34, 0},
      {0.0, 1e300, 0}, {0.0, -1e300, 0},   {0.0, NAN, 0},     {299.98, 300.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.prev << " -> " << c.now);
    EXPECT_EQ(Timer::StepsBetween(c.prev, c.now), c.steps);
  }
  // Every step of 0.02 s over a long match counts exactly once.
  double t = 0;
  // Each boundary is multiplied out afresh, so the differences fall slightly above or below 0.02;
  // plain truncation of the quotient would lose some steps.
  for (int i = 0; i < 30000; ++i) {
    const double next = (i + 1) * 0.02;
    ASSERT_EQ(Timer::StepsBetween(t, next), 1) << t;
    t = next;
  }
}

TEST(TimerTest, CountsOnlyWhileRunning) {
  Timer t;
  EXPECT_FALSE(t.IsTimerRun());
  t.Update(5);
  EXPECT_EQ(t.GetTime(), 0);  // a stopped timer stays at 0
  t.SetTimer(0);
  EXPECT_TRUE(t.IsTimerRun());
  t.Update(1);
  t.Update(3);
  t.Update(0);
  EXPECT_EQ(t.GetTime(), 4);
  // Setting replaces the count instead of adding to it: 10 set over 4, then 2 more, gives 12 and
  // not 16.
  t.SetTimer(10);
  t.Update(2);
  EXPECT_EQ(t.GetTime(), 12);
  t.ClearTimer();
  EXPECT_FALSE(t.IsTimerRun());
  EXPECT_EQ(t.GetTime(), 0);
  t.Update(7);
  EXPECT_EQ(t.GetTime(), 0);
}

}  // namespace
