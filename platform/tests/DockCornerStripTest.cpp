// SPDX-License-Identifier: GPL-3.0-or-later
// The corner strip that stands for a docked window: where it shows, and
// which mouse events count as the mouse moving onto it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include "DockCornerStrip.h"

namespace kestrune {
namespace {

void Enter(QWidget& strip, QPoint global) {
  QEnterEvent enter(QPointF(global - strip.pos()), QPointF(global - strip.pos()), QPointF(global));
  QApplication::sendEvent(&strip, &enter);
}

void Move(QWidget& strip, QPoint global) {
  QMouseEvent move(QEvent::MouseMove, QPointF(global - strip.pos()), QPointF(global), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&strip, &move);
}

void Leave(QWidget& strip) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&strip, &leave);
}

TEST(DockCornerStripTest, ShowsOverItsAreaAndHidesForAnEmptyOne) {
  DockCornerStrip strip([] {});
  EXPECT_FALSE(strip.Shown());
  strip.ShowOver(QRect(0, 0, 7, 10));
  EXPECT_TRUE(strip.Shown());
  EXPECT_EQ(strip.Widget()->geometry(), QRect(0, 0, 7, 10));
  EXPECT_TRUE(strip.Widget()->windowFlags() & Qt::X11BypassWindowManagerHint);
  strip.ShowOver(QRect(0, 0, 7, 0));
  EXPECT_FALSE(strip.Shown());
}

// A window docked while the mouse rests in the corner (where it went to
// restore the window a moment before) must not come straight back.
TEST(DockCornerStripTest, AStillMouseUnderTheAppearingStripIsNoMoveOntoIt) {
  int moves = 0;
  DockCornerStrip strip([&] { ++moves; });
  const QPoint still = QCursor::pos();
  strip.ShowOver(QRect(0, 0, 7, 10));
  QWidget& widget = *strip.Widget();

  Enter(widget, still);
  Move(widget, still);
  EXPECT_EQ(moves, 0);
  Move(widget, still + QPoint(1, 0));
  EXPECT_EQ(moves, 1);
  // Gone and back to the very pixel it stood on: a move like any other.
  Leave(widget);
  Enter(widget, still);
  EXPECT_EQ(moves, 2);
  // Shown again with the mouse elsewhere: entering counts at once.
  strip.Hide();
  strip.ShowOver(QRect(0, 0, 7, 10));
  Enter(widget, still + QPoint(2, 2));
  EXPECT_EQ(moves, 3);
}

}  // namespace
}  // namespace kestrune
