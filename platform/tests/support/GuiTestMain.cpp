// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the window tests: a QApplication on the offscreen platform
// unless a display is asked for, with the program's font fallbacks.

#include <gtest/gtest.h>

#include <QApplication>

#include "Fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kestrune::InstallFontFallbacks();
  return RUN_ALL_TESTS();
}
