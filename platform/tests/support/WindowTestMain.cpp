// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTestMain.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "Fonts.h"
#include "NestedLoopCheck.h"

namespace kestrune::testing {

int RunWindowTests(int argc, char** argv, const WindowTestSetup& setup) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  if (setup.beforeApplication) setup.beforeApplication(argc, argv);
  QApplication app(argc, argv);
  InstallFontFallbacks();
  if (setup.afterApplication) setup.afterApplication();
  // No main loop runs here: the tests process events by hand.
  const NestedLoopCheck loopCheck(0, [](int depth) {
    // Once per test, however many events the loop handles.
    static const ::testing::TestInfo* failed = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == failed) return;
    failed = test;
    ADD_FAILURE() << "a nested event loop (depth " << depth << ") ran outside a ModalScope";
  });
  return RUN_ALL_TESTS();
}

}  // namespace kestrune::testing
