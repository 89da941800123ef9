// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a framing window manager (openbox) on a display of
// the test's own: the docked window comes back when the mouse reaches the
// screen's top-left pixel, and the QR window stays above the main window.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include "XvfbDisplay.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window's position and size as the window manager placed it.
Geometry GeometryOf(testing::XvfbDisplay& display, const QString& window) {
  const QString info = QString::fromLatin1(display.Run("xwininfo", {"-id", window}));
  auto number = [&](const char* label) {
    const QRegularExpression pattern(QString::fromLatin1(label) + u":\\s+(-?\\d+)"_s);
    return pattern.match(info).captured(1).toInt();
  };
  return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
          number("Height")};
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (condition()) return true;
    QThread::msleep(100);
  }
  return condition();
}

TEST(WindowManagerTest, CornerPixelRestoresTheDockedWindowAndTheQrWindowStaysAbove) {
  testing::XvfbDisplay display;
  ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
  display.Start(u"openbox"_s);
  ASSERT_TRUE(WaitUntil(
      [&] {
        return !display.Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).isEmpty();
      },
      10000))
      << "openbox did not start";
  display.Run("xdotool", {"mousemove", "500", "400"});
  QProcess& program = display.Start(QStringLiteral(KESTRUNE_PROGRAM));
  const QString window = display.WaitForWindow("^Kestrune - ", 20000);
  ASSERT_FALSE(window.isEmpty()) << "no main window appeared";

  // Ten seconds untouched: the window docks (on a busy machine it may have
  // done so by the time its window is found).
  ASSERT_TRUE(WaitUntil([&] { return GeometryOf(display, window).width < 100; }, 20000))
      << "the window did not dock";
  display.Run("xdotool", {"mousemove", "0", "0"});
  EXPECT_TRUE(WaitUntil([&] { return GeometryOf(display, window).width > 600; }, 10000))
      << "the corner pixel did not restore the docked window";
  const Geometry restored = GeometryOf(display, window);
  EXPECT_GT(restored.y, 0);

  // A hand-off: the clipboard's text shown by the QR window, which the
  // window manager keeps above (transient for) the main window.
  display.Start(u"sh"_s, {"-c", "printf 0308001000032 | xclip -selection clipboard -quiet"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        return display.Run("xclip", {"-o", "-selection", "clipboard"}) == "0308001000032";
      },
      5000));
  // "剪贴板数据显示为二维码" at 5400, 6720 twips in the client area, 96 DPI;
  // the window manager may still be settling the restored window.
  QString qr;
  for (int attempt = 0; attempt < 5 && qr.isEmpty(); ++attempt) {
    QThread::msleep(500);
    display.Run("xdotool", {"mousemove", "--window", window, QString::number(5400 * 96 / 1440 + 20),
                            QString::number(6720 * 96 / 1440 + 10), "click", "1"});
    qr = display.WaitForWindow(u"^工单号文字转二维码"_s, 3000);
  }
  ASSERT_FALSE(qr.isEmpty()) << "no QR window appeared";
  const QByteArray transient = display.Run("xprop", {"-id", qr, "WM_TRANSIENT_FOR"});
  EXPECT_TRUE(transient.contains("window id")) << transient.constData();
  EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
}  // namespace kestrune
