// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current local date and time.

#include <QDateTime>

namespace kestrune {

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time now, to the second or finer.
  virtual QDateTime Now() = 0;
};

}  // namespace kestrune
