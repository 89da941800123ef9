// SPDX-License-Identifier: GPL-3.0-or-later
// The Timer against Qt's real clock: a tick never comes sooner than an
// interval after the timer was last enabled, so enabling a running timer
// starts its interval afresh (the main window's 60-second timer relies on
// this: every hand-off to the QR window gives that window a whole minute).
// Only lower bounds are checked, which a busy machine cannot break.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "Poll.h"
#include "Timer.h"

namespace kestrune {
namespace {

// Handles events until `done` holds or `ms` have passed, looking every
// millisecond so that a tick is seen when it comes.
void ProcessEventsUntil(const std::function<bool()>& done, int ms) {
  testing::PollUntilProcessingEvents(done, ms, 1);
}

TEST(TimerTest, EnablingARunningTimerRestartsItsInterval) {
  constexpr int kInterval = 300;
  Timer timer(kInterval, true);
  QElapsedTimer sinceRestart;
  qint64 tickedAfter = -1;
  timer.Tick = [&] {
    tickedAfter = sinceRestart.elapsed();
    timer.SetEnabled(false);
  };
  // Two thirds into the first interval, enable it again.
  ProcessEventsUntil([&] { return tickedAfter >= 0; }, kInterval * 2 / 3);
  ASSERT_LT(tickedAfter, 0) << "ticked before its interval was over";
  sinceRestart.start();
  timer.SetEnabled(true);
  ProcessEventsUntil([&] { return tickedAfter >= 0; }, 10 * kInterval);
  ASSERT_GE(tickedAfter, 0) << "never ticked";
  EXPECT_GE(tickedAfter, kInterval) << "the tick kept the first interval's time";
}

TEST(TimerTest, ADisabledTimerNeverTicks) {
  Timer timer(20, true);
  int ticks = 0;
  timer.Tick = [&] { ++ticks; };
  timer.SetEnabled(false);
  ProcessEventsUntil([] { return false; }, 150);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace kestrune
