// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timer: while Enabled and Interval > 0 it raises Tick every Interval ms,
// never sooner.  Enabling it (again) starts a fresh interval.  Tests raise
// Tick directly.

#include <QElapsedTimer>
#include <memory>

#include "Event.h"

class QTimer;

namespace kestrune {

class Timer {
 public:
  Timer(int intervalMs, bool enabled);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  Event<> Tick;

 private:
  void Apply();
  void TimedOut();

  std::unique_ptr<QTimer> timer_;
  int interval_;
  bool enabled_;
  QElapsedTimer started_;
};

}  // namespace kestrune
