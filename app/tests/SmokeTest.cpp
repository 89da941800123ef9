// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the real program on a display of the test's own, finds its window
// and checks from a screenshot that the window drew its controls.

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include "XvfbDisplay.h"

namespace kestrune {
namespace {

// Twips to pixels at the 96 DPI of the test's display.
int Px(int twips) {
  return twips * 96 / 1440;
}

bool Near(QColor got, QColor want) {
  return std::abs(got.red() - want.red()) < 24 && std::abs(got.green() - want.green()) < 24 &&
         std::abs(got.blue() - want.blue()) < 24;
}

TEST(SmokeTest, ProgramStartsAndDrawsItsMainWindow) {
  testing::XvfbDisplay display;
  ASSERT_TRUE(display.Ok()) << display.Error().toStdString();
  QProcess& program = display.Start(KESTRUNE_PROGRAM);
  ASSERT_EQ(program.state(), QProcess::Running);

  const QString window = display.WaitForWindow("^Kestrune - ", 20000);
  ASSERT_FALSE(window.isEmpty()) << "no main window appeared";

  // The list box's light grey and the black name label, as drawn.
  QImage shot;
  for (int attempt = 0; attempt < 50; ++attempt) {
    shot = QImage::fromData(display.Run("import", {"-window", window, "png:-"}), "PNG");
    if (!shot.isNull() &&
        Near(shot.pixelColor(Px(5400 + 2000), Px(3360 + 900)), QColor(0xE0, 0xE0, 0xE0)))
      break;
    QThread::msleep(100);
  }
  ASSERT_FALSE(shot.isNull()) << "no screenshot";
  EXPECT_EQ(shot.width(), Px(11310));
  EXPECT_EQ(shot.height(), Px(7200));
  EXPECT_TRUE(Near(shot.pixelColor(Px(5400 + 2000), Px(3360 + 900)), QColor(0xE0, 0xE0, 0xE0)));
  EXPECT_TRUE(Near(shot.pixelColor(Px(6960 + 60), Px(240 + 60)), Qt::black));

  // "Tessaly" in magenta on the label, and dark caption text on the add button.
  int magenta = 0;
  for (int y = Px(240); y < Px(240 + 495); ++y)
    for (int x = Px(6960); x < Px(6960 + 3855); ++x)
      magenta += Near(shot.pixelColor(x, y), QColor(0xC0, 0x00, 0xC0));
  EXPECT_GT(magenta, 50);
  int dark = 0;
  for (int y = Px(2760) + 4; y < Px(2760 + 495) - 4; ++y)
    for (int x = Px(5400) + 4; x < Px(5400 + 3615) - 4; ++x) dark += qGray(shot.pixel(x, y)) < 100;
  EXPECT_GT(dark, 40) << "the caption 添加到列表↓ did not draw";
  EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace kestrune
