// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's local date and time.

#include "Clock.h"

namespace kestrune {

class QtClock : public Clock {
 public:
  QDateTime Now() override;
};

}  // namespace kestrune
