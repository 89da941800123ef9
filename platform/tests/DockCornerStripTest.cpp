// SPDX-License-Identifier: GPL-3.0-or-later
// The corner strip that stands for a docked window: where it shows, and
// which mouse events count as the mouse moving onto it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include "DockCornerStrip.h"
#include "Poll.h"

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

bool CountsWithin(const int& moves, int expected, int timeoutMs) {
  return testing::PollUntilProcessingEvents([&] { return moves == expected; }, timeoutMs);
}

// A window docked while the mouse rests in the corner (where it went to
// restore the window a moment before) must not come straight back.
TEST(DockCornerStripTest, AStillMouseUnderTheAppearingStripIsNoMoveOntoIt) {
  int moves = 0;
  DockCornerStrip strip([&] { ++moves; });
  const QPoint still(103, 104);
  QCursor::setPos(still);
  strip.ShowOver(QRect(100, 100, 7, 10));
  QWidget& widget = *strip.Widget();

  Enter(widget, still);
  Move(widget, still);
  EXPECT_FALSE(CountsWithin(moves, 1, 400));
  Move(widget, still + QPoint(1, 0));
  EXPECT_TRUE(CountsWithin(moves, 1, 5000));
  // Gone and back to the very pixel it stood on: a move like any other.
  Leave(widget);
  Enter(widget, still);
  EXPECT_TRUE(CountsWithin(moves, 2, 5000));
  // Shown again with the mouse elsewhere: entering counts.
  strip.Hide();
  strip.ShowOver(QRect(100, 100, 7, 10));
  Enter(widget, still + QPoint(2, 2));
  EXPECT_TRUE(CountsWithin(moves, 3, 5000));
}

// At the screen's own corner the desktop has its corner action: a mouse
// thrown there crosses the strip and lands on the corner pixel, and only
// the desktop's action is meant.  Resting anywhere else on the strip counts.
TEST(DockCornerStripTest, TheScreensCornerPixelIsTheDesktopsAndACrossingIsNoRest) {
  int moves = 0;
  DockCornerStrip strip([&] { ++moves; });
  QCursor::setPos(500, 400);
  const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft();
  strip.ShowOver(QRect(corner, QSize(7, 10)));
  QWidget& widget = *strip.Widget();

  // Thrown into the corner: across the strip, then the corner pixel.
  Enter(widget, corner + QPoint(5, 8));
  Move(widget, corner + QPoint(2, 3));
  Move(widget, corner);
  EXPECT_FALSE(CountsWithin(moves, 1, 400));
  // Crossed and left again.
  Move(widget, corner + QPoint(3, 5));
  Leave(widget);
  EXPECT_FALSE(CountsWithin(moves, 1, 400));
  // Along the left edge onto the strip, and resting there.
  Enter(widget, corner + QPoint(0, 6));
  EXPECT_TRUE(CountsWithin(moves, 1, 5000));
}

}  // namespace
}  // namespace kestrune
