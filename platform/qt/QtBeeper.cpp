// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtBeeper.h"

#include <QApplication>

namespace kestrune {

void QtBeeper::Beep() {
  QApplication::beep();
}

}  // namespace kestrune
