// SPDX-License-Identifier: GPL-3.0-or-later
#include "Timer.h"

#include <QTimer>

namespace kestrune {

// Qt's coarse timers may fire up to 5 % early, and even a precise one is
// only as good as the clock it rounds to: the interval is a lower bound, so
// an early timeout waits out the rest of it before ticking.
Timer::Timer(int intervalMs, bool enabled)
    : timer_(std::make_unique<QTimer>()), interval_(intervalMs), enabled_(enabled) {
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { TimedOut(); });
  Apply();
}

void Timer::TimedOut() {
  const qint64 left = interval_ - started_.elapsed();
  if (left > 0) {
    timer_->start(static_cast<int>(left));
    return;
  }
  // The next interval counts from this tick; a handler that stops or
  // restarts the timer decides for itself.
  started_.start();
  timer_->start(interval_);
  Tick();
}

Timer::~Timer() = default;

void Timer::SetInterval(int ms) {
  interval_ = ms;
  Apply();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void Timer::Apply() {
  if (enabled_ && interval_ > 0) {
    started_.start();
    timer_->start(interval_);
  } else {
    timer_->stop();
  }
}

}  // namespace kestrune
