// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way tests wait: for a condition, up to a deadline, never for a
// fixed time.  A loaded machine then makes a test slower, never red.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <functional>

namespace kestrune::testing {

// Checks `condition` every intervalMs until it holds or timeoutMs have
// passed; whether it held.  It is checked once more at the deadline, so a
// condition that came true during the last pause counts.
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs, int intervalMs = 20) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (condition()) return true;
    QThread::msleep(static_cast<unsigned long>(intervalMs));
  }
  return condition();
}

// The same, handling this thread's events between the checks, for a test
// whose own windows and timers must go on meanwhile.
inline bool PollUntilProcessingEvents(const std::function<bool()>& condition, int timeoutMs,
                                      int intervalMs = 10) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (condition()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, intervalMs);
    QThread::msleep(static_cast<unsigned long>(intervalMs));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return condition();
}

}  // namespace kestrune::testing
