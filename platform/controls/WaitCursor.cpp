// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace kestrune {

// Construction pushes onto Qt's stack of override cursors and destruction pops it, so nested waits
// unwind in pairs.
WaitCursor::WaitCursor() {
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
  QApplication::restoreOverrideCursor();
}

}  // namespace kestrune
