// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main() of every window test program does, in one place: gtest
// set up, a QApplication (on the offscreen platform unless a display is
// asked for), the program's font fallbacks, and the nested-loop rule
// checked: a test that runs an event loop outside a ModalScope fails.  A
// program with more to prepare passes the steps to run before its
// application exists (the display it connects to, the print server's
// address) and after (Qt's texts in Chinese).

#include <functional>

namespace kestrune::testing {

struct WindowTestSetup {
  // After gtest has taken its flags, before the QApplication is made.
  std::function<void(int argc, char** argv)> beforeApplication;
  // After the application and the font fallbacks, before the tests run.
  std::function<void()> afterApplication;
};

// Runs every test and returns the program's exit status.
int RunWindowTests(int argc, char** argv, const WindowTestSetup& setup = {});

}  // namespace kestrune::testing
