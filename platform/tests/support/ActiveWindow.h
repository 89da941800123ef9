// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a window the active one (or none, for nullptr) at once, as a window
// manager would, on any platform the tests run on.  Qt 6.5 deprecated
// QApplication::setActiveWindow for QWidget::activateWindow, which only asks
// the platform and cannot make no window active; the tests need both.

#include <QApplication>
#include <QWidget>

namespace kestrune::testing {

inline void SetActiveWindow(QWidget* window) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window);
  QT_WARNING_POP
}

}  // namespace kestrune::testing
