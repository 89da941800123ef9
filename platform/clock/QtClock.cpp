#include "QtClock.h"

namespace kestrune {

QDateTime QtClock::Now() {
  return QDateTime::currentDateTime();
}

}  // namespace kestrune
