// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtClock.h"

namespace kestrune {

QDateTime QtClock::Now() {
  return QDateTime::currentDateTime();
}

}  // namespace kestrune
