// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shown main window over fake platform services, with the moves a test
// makes on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "FakePlatform.h"
#include "Form1.h"
#include "Twips.h"

namespace kestrune {

struct MainWindowUnderTest {
  MainWindowUnderTest() : form(fake.platform) { form.Show(); }

  // What the running timer would do: tick only while enabled.
  static void TickIfRunning(Timer& timer) {
    if (timer.Enabled()) timer.Tick();
  }

  void ExpectDocked() {
    EXPECT_EQ(form.Width(), 100);
    EXPECT_EQ(form.Height(), 1000);
    EXPECT_EQ(form.Left(), 0);
    EXPECT_EQ(form.Top(), -850);
    // No window manager keeps a window above the screen: the window is
    // minimised (Alt+Tab and the task bar still offer it) and the strip
    // shows its lowest 150 twips at the corner.
    EXPECT_TRUE(form.Window()->isMinimized());
    EXPECT_TRUE(form.DockedAway());
    ASSERT_TRUE(form.CornerStrip().Shown());
    EXPECT_EQ(form.CornerStrip().Widget()->geometry(),
              QRect(0, 0, TwipsToPixels(100), TwipsToPixels(150)));
  }

  // The mouse moving over the hover strip.
  void HoverStrip() {
    QWidget* strip = form.Image1.Widget();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(strip->mapToGlobal(QPoint(2, 2))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
  }

  // The add button with `number` in the box, answering the district prompt.
  void AddNumber(const QString& number, const QString& district) {
    form.Combo1.SetText(number);
    fake.dialogs->AnswerInputBox(district);
    form.Command3.Click();
  }

  FakePlatform fake;
  Form1 form;
};

}  // namespace kestrune
