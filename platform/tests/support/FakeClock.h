// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock that shows the time the test sets.

#include <QDateTime>

#include "Clock.h"

namespace kestrune {

class FakeClock : public Clock {
 public:
  QDateTime Now() override { return now; }

  QDateTime now{QDate(2026, 3, 9), QTime(8, 5, 7)};
};

}  // namespace kestrune
