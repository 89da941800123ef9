// SPDX-License-Identifier: GPL-3.0-or-later
// The check that every nested event loop runs inside a ModalScope: which
// loops it reports and which it lets be, and that the form built into
// assertion builds ends the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <set>

#include "ModalScope.h"
#include "NestedLoopCheck.h"

// GoogleTest before 1.11 (1.10 on Debian 11) sets its flags by name.
#ifndef GTEST_FLAG_SET
#define GTEST_FLAG_SET(name, value) (void)(::testing::GTEST_FLAG(name) = value)
#endif

namespace kestrune {
namespace {

// A loop that handles one timer event and ends, as a dialog's loop does.
void RunLoop(const std::function<void()>& inside = {}) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    if (inside) inside();
    loop.quit();
  });
  loop.exec();
}

TEST(NestedLoopCheckTest, ReportsOnlyLoopsThatNoScopeCovers) {
  struct Case {
    const char* name;
    int outerLoops;
    std::function<void()> run;
    std::set<int> reported;  // the depths of the loops reported
  };
  const Case cases[] = {
      {"a loop in a scope",
       0,
       [] {
         const ModalScope scope;
         RunLoop();
       },
       {}},
      {"a loop with no scope", 0, [] { RunLoop(); }, {1}},
      {"a loop after its scope closed",
       0,
       [] {
         {
           const ModalScope scope;
         }
         RunLoop();
       },
       {1}},
      // A dialog's own question box inside the dialog: nothing is freed
      // before the dialog's scope closes.
      {"a loop inside a scoped loop",
       0,
       [] {
         const ModalScope scope;
         RunLoop([] { RunLoop(); });
       },
       {}},
      {"events processed by hand",
       0,
       [] {
         bool ran = false;
         QTimer::singleShot(0, [&] { ran = true; });
         for (int i = 0; i < 100 && !ran; ++i) QApplication::processEvents();
         ASSERT_TRUE(ran);
       },
       {}},
      {"the program's main loop", 1, [] { RunLoop(); }, {}},
      {"a dialog in the main loop",
       1,
       [] {
         RunLoop([] {
           const ModalScope scope;
           RunLoop();
         });
       },
       {}},
      {"a wait in the main loop", 1, [] { RunLoop([] { RunLoop(); }); }, {2}},
      {"a wait in the main loop, and one inside it",
       1,
       [] { RunLoop([] { RunLoop([] { RunLoop(); }); }); },
       {2, 3}},
  };
  for (const Case& c : cases) {
    std::set<int> reported;
    {
      const NestedLoopCheck check(c.outerLoops, [&](int depth) { reported.insert(depth); });
      c.run();
    }
    EXPECT_EQ(reported, c.reported) << c.name;
  }
}

TEST(NestedLoopCheckDeathTest, TheAssertionEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const NestedLoopCheck check(0, &NestedLoopCheck::Fatal);
        RunLoop();
      },
      "nested event loop \\(depth 1\\) runs outside a ModalScope");
}

}  // namespace
}  // namespace kestrune
