// SPDX-License-Identifier: GPL-3.0-or-later
// The warm-up waits for the window's first paint, and goes quietly when the
// window goes first.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>

#include "IdleWarmUp.h"
#include "Poll.h"

namespace kestrune {
namespace {

bool PollUntil(const std::function<bool()>& done, int ms) {
  return testing::PollUntilProcessingEvents(done, ms);
}

TEST(IdleWarmUpTest, RunsToItsLastStepOnlyAfterTheWindowHasPainted) {
  QWidget window;
  window.resize(200, 100);
  int lastStep = 0;
  WarmUpAfterFirstPaint(window, [&] { ++lastStep; });
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(lastStep, 0);  // never painted, nothing warmed
  window.show();
  EXPECT_TRUE(PollUntil([&] { return lastStep > 0; }, 10000));
  window.update();  // later paints start nothing more
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(lastStep, 1);
}

TEST(IdleWarmUpTest, WindowGoneBeforeTheWarmUpEndsIt) {
  auto window = std::make_unique<QWidget>();
  bool ran = false;
  WarmUpAfterFirstPaint(*window, [&] { ran = true; });
  window->show();
  // Gone after one pass of the event loop: before its paint or with steps
  // queued behind it; either way nothing runs on a window that is gone.
  QApplication::processEvents();
  window.reset();
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kestrune
