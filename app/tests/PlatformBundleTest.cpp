// SPDX-License-Identifier: GPL-3.0-or-later
// The program's bundle and the tests' bundle each set every service: a form
// handed either never finds one missing.

#include <gtest/gtest.h>

#include <QApplication>

#include "FakePlatform.h"
#include "QtPlatform.h"

namespace kestrune {
namespace {

TEST(PlatformBundleTest, RealAndFakeBundlesSetEveryService) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "app_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  EXPECT_TRUE(AllServicesSet(MakeQtPlatform()));
  EXPECT_TRUE(AllServicesSet(FakePlatform().platform));
}

}  // namespace
}  // namespace kestrune
