// SPDX-License-Identifier: GPL-3.0-or-later
// main() of the window tests: a QApplication on the offscreen platform
// unless a display is asked for, with the program's font fallbacks, and a
// failure for the test that runs a nested event loop outside a ModalScope.

#include <gtest/gtest.h>

#include <QApplication>

#include "Fonts.h"
#include "NestedLoopCheck.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  kestrune::InstallFontFallbacks();
  // No main loop runs here: the tests process events by hand.
  const kestrune::NestedLoopCheck loopCheck(0, [](int depth) {
    // Once per test, however many events the loop handles.
    static const ::testing::TestInfo* failed = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == failed) return;
    failed = test;
    ADD_FAILURE() << "a nested event loop (depth " << depth << ") ran outside a ModalScope";
  });
  return RUN_ALL_TESTS();
}
