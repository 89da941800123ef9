// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the test programs that print: the address of the private CUPS
// scheduler is fixed before Qt first asks CUPS (the client library reads it
// once), then a QApplication on the offscreen platform unless a display is
// asked for, with the program's font fallbacks and Qt's texts in Chinese, as
// the program has them.

#include <gtest/gtest.h>

#include <QApplication>

#include "Fonts.h"
#include "PrivateCups.h"
#include "QtTexts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  kestrune::testing::PrivateCups::ReserveServer();
  QApplication app(argc, argv);
  kestrune::InstallFontFallbacks();
  kestrune::InstallChineseQtTexts();
  return RUN_ALL_TESTS();
}
