// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under the window managers of its users' desktops
// (openbox; mutter of GNOME; KWin of KDE, Deepin/UOS and Kylin; xfwm4 of
// Xfce; marco of MATE; muffin of Cinnamon), each on a display of the test's
// own, through one scenario: shown at start on the workspace in use, docked
// to the corner strip (seen on the screen shot, not only mapped), restored by the strip exactly
// where it belongs (ten times), back after show-desktop, restored with the keyboard focus by
// activation as a task bar asks for it and by Alt+Tab, on every workspace, the QR window on the
// workspace in use and above the main window; and under openbox, two
// monitors.  Every step waits for what it expects, up to a deadline.  The
// rules behind the steps have their fast tests against a fake window
// manager (WindowPresenceTest); this is the smoke test that the real ones
// take them as meant.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>

#include "Poll.h"
#include "QtCompat.h"
#include "XvfbDisplay.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

// Twips to pixels at the 96 DPI of the test's display.
int Px(int twips) {
  return (twips * 96 + 720) / 1440;
}

// What XvfbDisplay::StartWindowManager() starts.
struct WindowManager {
  const char* name;
};

void PrintTo(const WindowManager& manager, std::ostream* out) {
  *out << manager.name;
}

// Each step waits for what it expects, checking every 50 ms.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  return testing::PollUntil(condition, timeoutMs, 50);
}

class WindowManagerTest : public ::testing::TestWithParam<WindowManager> {
 protected:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
  };

  // The window as it stands on the screen, frame included (xdotool's
  // geometry is wrong under mutter): xwininfo's client area widened by
  // the window manager's _NET_FRAME_EXTENTS.
  Rect OuterOf(const QString& window) {
    const QString info = QString::fromLatin1(display_.Run("xwininfo", {"-id", window}));
    auto number = [&](const char* label) {
      const QRegularExpression pattern(QString::fromLatin1(label) + u":\\s+(-?\\d+)"_s);
      return pattern.match(info).captured(1).toInt();
    };
    Rect rect{number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
              number("Height"), info.contains(u"IsViewable"_s)};
    // Mutter keeps a minimised window mapped, hidden.
    if (rect.viewable &&
        display_.Run("xprop", {"-id", window, "_NET_WM_STATE"}).contains("_NET_WM_STATE_HIDDEN")) {
      rect.viewable = false;
    }
    const QList<int> extents = Cardinals(window, "_NET_FRAME_EXTENTS");
    if (extents.size() == 4) {
      rect.x -= extents[0];
      rect.y -= extents[2];
      rect.width += extents[0] + extents[1];
      rect.height += extents[2] + extents[3];
    }
    return rect;
  }

  // The numbers of a CARDINAL or WINDOW property ("" window: the root).
  QList<int> Cardinals(const QString& window, const char* property) {
    const QStringList where = window.isEmpty() ? QStringList{"-root"} : QStringList{"-id", window};
    const QString text =
        QString::fromLatin1(display_.Run("xprop", where + QStringList{property})).section(')', 1);
    QList<int> numbers;
    static const QRegularExpression number(u"(0x[0-9a-f]+|\\d+)"_s);
    for (const auto& match : number.globalMatch(text)) {
      numbers.push_back(static_cast<int>(match.captured(1).toUInt(nullptr, 0)));
    }
    return numbers;
  }

  int RootCardinal(const char* property) {
    const QList<int> numbers = Cardinals(QString(), property);
    return numbers.isEmpty() ? -1 : numbers[0];
  }

  // Whether the window manager stacks `upper` above `lower`
  // (_NET_CLIENT_LIST_STACKING runs from the bottom up).
  bool Above(const QString& upper, const QString& lower) {
    const QList<int> stacking = Cardinals(QString(), "_NET_CLIENT_LIST_STACKING");
    const qsizetype up = stacking.indexOf(static_cast<int>(upper.toUInt()));
    const qsizetype down = stacking.indexOf(static_cast<int>(lower.toUInt()));
    return up >= 0 && down >= 0 && up > down;
  }

  // Every window of the program that the screen shows.
  QList<Rect> ShownWindows() {
    QList<Rect> shown;
    const QByteArray ids =
        display_.Run("xdotool", {"search", "--onlyvisible", "--class", "^kestrune$"});
    for (const QByteArray& id : ids.split('\n')) {
      if (id.trimmed().isEmpty()) continue;
      const Rect rect = OuterOf(QString::fromLatin1(id.trimmed()));
      // The strip put away lies off the screen.
      if (rect.viewable && rect.x + rect.width > 0 && rect.y + rect.height > 0) {
        shown.push_back(rect);
      }
    }
    return shown;
  }

  // Docked: the main window is not on the screen, and what is there of the
  // program fits the corner's 10 x 10 pixels.
  bool Docked(int originX = 0, int originY = 0) {
    if (OuterOf(main_).viewable) return false;
    const QList<Rect> shown = ShownWindows();
    bool strip = false;
    for (const Rect& rect : shown) {
      if (rect.x >= originX && rect.y >= originY && rect.x + rect.width <= originX + 10 &&
          rect.y + rect.height <= originY + 10) {
        strip = true;
      } else if (!qr_.isEmpty() && rect.width > 100) {
        continue;  // the QR window may be open beside it
      } else {
        return false;
      }
    }
    return strip;
  }

  // The whole screen as the user sees it, compositor included.
  QImage Screenshot() {
    QImage shot;
    shot.loadFromData(display_.Run("import", {"-window", "root", "png:-"}));
    return shot.convertToFormat(QImage::Format_RGB32);
  }

  static bool Alike(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 20 && std::abs(qGreen(a) - qGreen(b)) <= 20 &&
           std::abs(qBlue(a) - qBlue(b)) <= 20;
  }

  // The strip seen on the screen at the corner (originX, originY): most of
  // its 7 x 10 pixels differ from the empty desktop, and the pixels round
  // it are the desktop's own (no shadow, no frame).  A strip that X has
  // mapped there but the compositor leaves out passes every property check
  // and fails this one.
  bool StripSeen(int originX = 0, int originY = 0) {
    const QImage shot = Screenshot();
    if (shot.isNull() || empty_.isNull() || shot.size() != empty_.size()) return false;
    int inside = 0, around = 0;
    for (int y = originY; y < originY + 24; ++y) {
      for (int x = originX; x < originX + 24; ++x) {
        if (!shot.rect().contains(x, y)) continue;
        const bool differs = !Alike(shot.pixel(x, y), empty_.pixel(x, y));
        if (x < originX + Px(100) && y < originY + Px(150)) {
          inside += differs ? 1 : 0;
        } else {
          around += differs ? 1 : 0;
        }
      }
    }
    return inside * 2 >= Px(100) * Px(150) && around == 0;
  }

  // Still in the window list that Alt+Tab and task bars show.
  bool Listed() {
    return display_.Run("wmctrl", {"-l"})
        .toLower()
        .contains(QString(u"0x%1"_s).arg(main_.toUInt(), 8, 16, QChar(u'0')).toLatin1());
  }

  // Restored: the main window shown with its outer frame exactly at Left
  // 0, Top 520 of the monitor at (originX, originY), Width 11550 and Height
  // 7770 (to the pixel that rounding may give or take).
  bool Restored(int originX = 0, int originY = 0) {
    const Rect rect = OuterOf(main_);
    return rect.viewable && rect.x == originX && rect.y == originY + Px(520) &&
           std::abs(rect.width - Px(11550)) <= 1 && std::abs(rect.height - Px(7770)) <= 1;
  }

  // Restored, and still so a moment later: some window managers place a
  // window anew after mapping it.
  bool RestoredToStay(int originX = 0, int originY = 0) {
    if (!WaitUntil([&] { return Restored(originX, originY); }, 10000)) return false;
    return !WaitUntil([&] { return !Restored(originX, originY); }, 600);
  }

  // The main window has the keyboard: the active window, and the input focus.
  bool HasKeyboard() {
    if (RootCardinal("_NET_ACTIVE_WINDOW") != static_cast<int>(main_.toUInt())) return false;
    const QByteArray focus = display_.Run("xdotool", {"getwindowfocus"}).trimmed();
    return focus == main_.toLatin1();
  }

  // Docks by the close box, with the mouse away from the corner.
  bool DockByCloseBox(int originX = 0, int originY = 0) {
    MoveMouse(500, 400);
    display_.Run("wmctrl", {"-i", "-c", main_});
    if (!WaitUntil([&] { return Docked(originX, originY); }, 10000)) {
      ADD_FAILURE() << GetParam().name << ": not docked: " << ShownDescription();
      return false;
    }
    if (!WaitUntil([&] { return StripSeen(originX, originY); }, 5000)) {
      ADD_FAILURE() << GetParam().name << ": docked, and the strip is not on the screen";
      return false;
    }
    return true;
  }

  // What a failure message shows of a window.
  std::string Describe(const QString& window) {
    const Rect rect = OuterOf(window);
    return QString(u"%1x%2%3%4 %5"_s)
        .arg(rect.width)
        .arg(rect.height)
        .arg(rect.x < 0 ? u"%1"_s.arg(rect.x) : u"+%1"_s.arg(rect.x))
        .arg(rect.y < 0 ? u"%1"_s.arg(rect.y) : u"+%1"_s.arg(rect.y))
        .arg(rect.viewable ? u"shown"_s : u"not shown"_s)
        .toStdString();
  }

  std::string ShownDescription() {
    std::string text = "main " + Describe(main_) + "; shown:";
    for (const Rect& rect : ShownWindows()) {
      text += " " + std::to_string(rect.width) + "x" + std::to_string(rect.height) + "@" +
              std::to_string(rect.x) + "," + std::to_string(rect.y);
    }
    return text;
  }

  void MoveMouse(int x, int y) {
    display_.Run("xdotool", {"mousemove", QString::number(x), QString::number(y)});
  }

  // Onto the strip at the corner (originX, originY), and resting there;
  // not into the screen's own corner pixel, which is the desktop's.
  void MoveOntoStrip(int originX = 0, int originY = 0) { MoveMouse(originX + 3, originY + 5); }

  // With two workspaces, unless `workspaces` is 1 (i3 makes its own as
  // windows go to them).
  void StartWindowManager(int workspaces = 2) {
    const WindowManager& manager = GetParam();
    ASSERT_TRUE(display_.Ok()) << "Xvfb did not start: " << display_.Error().toStdString();
    // Settings and sockets of the window manager's own (the display's home
    // folder), apart from the user's and from those of the other tests
    // running at the same time.
    ASSERT_FALSE(display_.Home().isEmpty()) << "no home folder for the display";
    // KWin reads its workspaces from its settings (asked for while it
    // starts, it may not give them); the others take wmctrl's word.
    QFile kwinrc(display_.Home() + u"/.config/kwinrc"_s);
    if (!kwinrc.open(QIODevice::WriteOnly) || kwinrc.write("[Desktops]\nNumber=2\nRows=1\n") < 0) {
      FAIL() << "cannot write kwinrc";
    }
    kwinrc.close();
    ASSERT_TRUE(display_.StartWindowManager(QString::fromLatin1(manager.name)))
        << display_.Error().toStdString();
    // Ready once it answers: two workspaces asked for and granted (xfwm4
    // and marco keep their four).
    const bool ready = WaitUntil(
        [&] {
          if (!display_.Run("wmctrl", {"-m"}).isEmpty() &&
              RootCardinal("_NET_NUMBER_OF_DESKTOPS") >= workspaces) {
            return true;
          }
          display_.Run("wmctrl", {"-n", "2"});
          return false;
        },
        30000);
    ASSERT_TRUE(ready) << manager.name << " does not give two workspaces (Xvfb "
                       << (display_.ServerRunning() ? "running" : "gone") << ")";
  }

  void StartProgram() {
    MoveMouse(500, 400);
    // The empty desktop once the window manager has drawn it (a compositor
    // paints its background a moment after it took the screen): the same
    // picture for a second.
    QImage before;
    int same = 0;
    ASSERT_TRUE(testing::PollUntil(
        [&] {
          empty_ = Screenshot();
          same = !empty_.isNull() && empty_ == before ? same + 1 : 0;
          before = empty_;
          return same >= 3;
        },
        20000, 300))
        << "the empty desktop did not settle";
    program_ = &display_.Start(QStringLiteral(KESTRUNE_PROGRAM));
    main_ = display_.WaitForWindow("^Kestrune - ", 20000);
    ASSERT_FALSE(main_.isEmpty()) << "no main window appeared";
  }

  testing::XvfbDisplay display_;
  QProcess* program_ = nullptr;
  QString main_;
  QString qr_;
  // The desktop before the program started.
  QImage empty_;
};

TEST_P(WindowManagerTest, AlwaysWithinReach) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const char* wm = GetParam().name;

  // Shown at start, on the workspace in use and on every other.
  EXPECT_TRUE(OuterOf(main_).viewable) << wm << ": not shown at start: " << Describe(main_);
  const QList<int> desktop = Cardinals(main_, "_NET_WM_DESKTOP");
  EXPECT_TRUE(desktop.size() == 1 && desktop[0] == -1) << wm << ": not on every workspace";

  // Ten seconds untouched: only the strip stays, at the corner, and the
  // window is still in the window list.
  ASSERT_TRUE(WaitUntil([&] { return Docked(); }, 30000))
      << wm << ": the window did not dock: " << ShownDescription();
  EXPECT_TRUE(WaitUntil([&] { return StripSeen(); }, 5000))
      << wm << ": the strip is not on the screen";
  EXPECT_TRUE(Listed()) << wm << ": the docked window is not in the window list";

  // The strip restores it exactly where it belongs, every time.
  int exact = 0;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) {
      ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
    }
    MoveOntoStrip();
    if (RestoredToStay()) {
      ++exact;
    } else {
      ADD_FAILURE() << wm << ": restore " << i + 1 << " is not exact: " << Describe(main_);
    }
  }
  EXPECT_EQ(exact, 10) << wm;
  EXPECT_TRUE(WaitUntil([&] { return HasKeyboard(); }, 5000))
      << wm << ": the window the strip restored has not got the keyboard";

  // Show-desktop while shown: the strip stays, and brings the window back.
  // (KWin leaves the window on top shown: then nothing is lost either.)
  MoveMouse(500, 400);
  display_.Run("wmctrl", {"-k", "on"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_SHOWING_DESKTOP") == 1; }, 10000));
  ASSERT_TRUE(WaitUntil([&] { return Docked(); }, 3000) || Restored())
      << wm << ": show-desktop lost the window: " << ShownDescription();
  EXPECT_TRUE(Restored() || WaitUntil([&] { return StripSeen(); }, 5000))
      << wm << ": under show-desktop the strip is not on the screen";
  MoveOntoStrip();
  EXPECT_TRUE(RestoredToStay()) << wm << ": the strip after show-desktop: " << Describe(main_);
  EXPECT_TRUE(WaitUntil([&] { return HasKeyboard(); }, 5000)) << wm << ": no keyboard";
  // Show-desktop ended by the window manager brings it back as well.
  MoveMouse(500, 400);
  display_.Run("wmctrl", {"-k", "off"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_SHOWING_DESKTOP") != 1; }, 10000));
  display_.Run("wmctrl", {"-k", "on"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_SHOWING_DESKTOP") == 1; }, 10000));
  ASSERT_TRUE(WaitUntil([&] { return Docked(); }, 3000) || Restored())
      << wm << ": show-desktop lost it: " << ShownDescription();
  display_.Run("wmctrl", {"-k", "off"});
  EXPECT_TRUE(RestoredToStay()) << wm << ": show-desktop ended: " << Describe(main_);

  // Docked, the keyboard reaches it: activated as a task bar or Alt+Tab
  // does (_NET_ACTIVE_WINDOW), it is restored with the keyboard focus.
  ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
  EXPECT_TRUE(Listed()) << wm << ": the docked window is not in the window list";
  display_.Run("xdotool", {"windowactivate", main_});
  EXPECT_TRUE(RestoredToStay()) << wm << ": activation did not restore: " << Describe(main_);
  EXPECT_TRUE(WaitUntil([&] { return HasKeyboard(); }, 5000))
      << wm << ": the activated window has not got the keyboard";
  // And Alt+Tab itself, Alt held while Tab goes down and up, as a hand
  // does it.  A window manager on a loaded machine may take the release of
  // Alt before it has seen Tab as a switch: the keys go again, held a
  // little longer each time, until the window is back or the deadline.
  ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
  int hold = 20;
  const bool switched = WaitUntil(
      [&] {
        if (Restored()) return true;
        display_.Run("xdotool", {"keydown", "alt", "sleep", QString::number(hold / 1000.0), "key",
                                 "Tab", "sleep", QString::number(hold / 1000.0), "keyup", "alt"});
        hold = std::min(hold * 2, 1000);
        return WaitUntil([&] { return Restored(); }, 2000);
      },
      30000);
  EXPECT_TRUE(switched && RestoredToStay())
      << wm << ": Alt+Tab did not restore: " << Describe(main_);
  EXPECT_TRUE(WaitUntil([&] { return HasKeyboard(); }, 5000))
      << wm << ": the window Alt+Tab restored has not got the keyboard";

  // Another workspace: the window is there; docked there, the strip is too,
  // and restores it there.
  display_.Run("wmctrl", {"-s", "1"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_CURRENT_DESKTOP") == 1; }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return OuterOf(main_).viewable; }, 3000))
      << wm << ": the window stayed on the other workspace";
  ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
  display_.Run("wmctrl", {"-s", "0"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_CURRENT_DESKTOP") == 0; }, 10000));
  display_.Run("wmctrl", {"-s", "1"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_CURRENT_DESKTOP") == 1; }, 10000));
  EXPECT_TRUE(Docked()) << wm << ": the strip went with the workspace";
  MoveOntoStrip();
  EXPECT_TRUE(RestoredToStay()) << wm << ": restored on workspace 1: " << Describe(main_);
  EXPECT_EQ(RootCardinal("_NET_CURRENT_DESKTOP"), 1);
  // Still on every workspace, not pinned to the one it came back on.
  EXPECT_TRUE(WaitUntil(
      [&] {
        const QList<int> on = Cardinals(main_, "_NET_WM_DESKTOP");
        return on.size() == 1 && on[0] == -1;
      },
      5000))
      << wm << ": restored on workspace 1, the window is on that one alone";

  // A hand-off: the clipboard's text shown by the QR window on the
  // workspace in use; the main window docks, the QR window stays; back from
  // the dock, the main window stays below the QR window.
  display_.Start(u"sh"_s, {"-c", "printf 0308001000032 | xclip -selection clipboard -quiet"});
  ASSERT_TRUE(WaitUntil(
      [&] { return display_.Run("xclip", {"-o", "-selection", "clipboard"}) == "0308001000032"; },
      10000));
  // "剪贴板数据显示为二维码" at 5400, 6720 twips in the client area.
  display_.Run("xdotool", {"mousemove", "--window", main_, QString::number(Px(5400) + 20),
                           QString::number(Px(6720) + 10), "click", "1"});
  qr_ = display_.WaitForWindow(u"^工单号文字转二维码"_s, 10000);
  ASSERT_FALSE(qr_.isEmpty()) << wm << ": no QR window appeared";
  // mutter 3.38 (Debian 11) gives a window kept above an all-workspaces one
  // no workspace of its own: shown, it is on the one in use.
  QList<int> qrDesktop;
  EXPECT_TRUE(WaitUntil(
      [&] {
        qrDesktop = Cardinals(qr_, "_NET_WM_DESKTOP");
        // (muffin names no workspace: then the one shown is the one in use)
        if (qrDesktop.isEmpty()) return OuterOf(qr_).viewable;
        return qrDesktop[0] == 1 || qrDesktop[0] == -1;
      },
      5000))
      << wm << ": the QR window is not on the workspace in use: "
      << (qrDesktop.isEmpty() ? std::string("none") : std::to_string(qrDesktop[0]));
  EXPECT_TRUE(WaitUntil([&] { return Docked(); }, 10000))
      << wm << ": the hand-off did not dock the main window: " << ShownDescription();
  EXPECT_FALSE(WaitUntil([&] { return !OuterOf(qr_).viewable; }, 1000))
      << wm << ": the QR window went with the docked main window";
  MoveOntoStrip();
  EXPECT_TRUE(RestoredToStay()) << wm << ": restored over the QR window: " << Describe(main_);
  EXPECT_TRUE(WaitUntil([&] { return Above(qr_, main_); }, 5000))
      << wm << ": the main window came back above the QR window";
  EXPECT_FALSE(WaitUntil([&] { return !Above(qr_, main_); }, 1000))
      << wm << ": the main window went above the QR window a moment later";
  EXPECT_EQ(program_->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, WindowManagerTest,
                         ::testing::Values(WindowManager{"openbox"}, WindowManager{"mutter"},
                                           WindowManager{"kwin_x11"}, WindowManager{"xfwm4"},
                                           WindowManager{"marco"}, WindowManager{"muffin"}),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                           return std::string(info.param.name);
                         });

// Two monitors side by side (xrandr --setmonitor), the left one lower down:
// the strip stands at the corner of the monitor that holds the window, and
// the window comes back there.
class TwoMonitorsTest : public WindowManagerTest {};

TEST_P(TwoMonitorsTest, StripAndRestoreOnTheWindowsMonitor) {
  if (!qtcompat::kScreensAreRandrMonitors) {
    GTEST_SKIP() << "Qt 5's screens are RandR's outputs: the two monitors xrandr --setmonitor "
                    "makes on the one output of Xvfb are one screen to it";
  }
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_FALSE(QStandardPaths::findExecutable(u"xrandr"_s).isEmpty())
      << "xrandr is not installed: scripts/install-deps test installs it";
  // The display's 1280 x 800: R on the right is the primary one.
  display_.Run("xrandr", {"--setmonitor", "*R", "640/169x700/185+640+0", "screen"});
  display_.Run("xrandr", {"--setmonitor", "L", "640/169x700/185+0+100", "none"});
  ASSERT_TRUE(display_.Run("xrandr", {"--listmonitors"}).contains("Monitors: 2"));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const char* wm = GetParam().name;

  // Docked on the primary monitor's corner, and restored there.
  ASSERT_TRUE(WaitUntil([&] { return Docked(640, 0); }, 30000))
      << wm << ": not docked at the primary monitor's corner: " << ShownDescription();
  MoveOntoStrip(640, 0);
  EXPECT_TRUE(RestoredToStay(640, 0)) << wm << ": " << Describe(main_);

  // Moved by the user onto the left monitor: it docks and comes back there.
  display_.Run("xdotool", {"windowmove", main_, "20", "150"});
  ASSERT_TRUE(WaitUntil([&] { return OuterOf(main_).y >= 100 && OuterOf(main_).x < 100; }, 5000));
  ASSERT_TRUE(DockByCloseBox(0, 100)) << wm << ": not docked at the left monitor's corner";
  MoveOntoStrip(0, 100);
  EXPECT_TRUE(RestoredToStay(0, 100)) << wm << ": " << Describe(main_);

  // The left monitor unplugged while docked: the strip goes to the primary.
  MoveMouse(500, 400);
  display_.Run("wmctrl", {"-i", "-c", main_});
  ASSERT_TRUE(WaitUntil([&] { return Docked(0, 100); }, 10000));
  display_.Run("xrandr", {"--delmonitor", "L"});
  EXPECT_TRUE(WaitUntil([&] { return Docked(640, 0); }, 10000))
      << wm << ": the strip stayed where no monitor is: " << ShownDescription();
  MoveOntoStrip(640, 0);
  EXPECT_TRUE(RestoredToStay(640, 0)) << wm << ": " << Describe(main_);
}

INSTANTIATE_TEST_SUITE_P(, TwoMonitorsTest, ::testing::Values(WindowManager{"openbox"}),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                           return std::string(info.param.name);
                         });

// A desktop's panels: a 48-pixel top panel and a 40-pixel dock on the left
// below it.  The strip stands at the corner of what they leave (not over
// a panel's button), is seen there, and restores the window moved just
// clear of them.
class PanelsTest : public WindowManagerTest {};

TEST_P(PanelsTest, TheStripAtTheWorkAreasCornerAndTheWindowClearOfThePanels) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  const char* wm = GetParam().name;
  ASSERT_TRUE(display_.AddPanel(0, 0, 1280, 48));
  ASSERT_TRUE(display_.AddPanel(0, 48, 40, 752));
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QList<int> work = Cardinals(QString(), "_NET_WORKAREA");
        return work.size() >= 2 && work[0] == 40 && work[1] == 48;
      },
      10000))
      << wm << " leaves the panels out of no work area";
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  ASSERT_TRUE(WaitUntil([&] { return Docked(40, 48); }, 30000))
      << wm << ": not docked at the work area's corner: " << ShownDescription();
  EXPECT_TRUE(WaitUntil([&] { return StripSeen(40, 48); }, 5000))
      << wm << ": the strip is not on the screen at the work area's corner";
  MoveOntoStrip(40, 48);
  auto clear = [&] {
    const Rect rect = OuterOf(main_);
    return rect.viewable && rect.x == 40 && rect.y == 48 && std::abs(rect.width - Px(11550)) <= 1 &&
           std::abs(rect.height - Px(7770)) <= 1;
  };
  EXPECT_TRUE(WaitUntil(clear, 10000) && !WaitUntil([&] { return !clear(); }, 600))
      << wm << ": not restored clear of the panels: " << Describe(main_);
  ASSERT_TRUE(DockByCloseBox(40, 48));
}

INSTANTIATE_TEST_SUITE_P(, PanelsTest,
                         ::testing::Values(WindowManager{"openbox"}, WindowManager{"mutter"},
                                           WindowManager{"kwin_x11"}, WindowManager{"xfwm4"},
                                           WindowManager{"marco"}),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                           return std::string(info.param.name);
                         });

// Where nothing minimises a window: no window manager at all, and i3, which
// tiles and leaves a window asked to minimise where it is.  Docking
// withdraws the window there, the strip (seen on the screen) brings it
// back, and the QR window of a hand-off opens with the main window away.
class WithoutMinimiseTest : public WindowManagerTest {};

TEST_P(WithoutMinimiseTest, DockingWithdrawsAndTheStripBringsItBack) {
  const char* wm = GetParam().name;
  const bool none = std::string(wm) == "none";
  if (none) {
    ASSERT_TRUE(display_.Ok()) << "Xvfb did not start: " << display_.Error().toStdString();
  } else {
    ASSERT_NO_FATAL_FAILURE(StartWindowManager(1));
  }
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_TRUE(WaitUntil([&] { return OuterOf(main_).viewable; }, 10000))
      << wm << ": not shown at start: " << Describe(main_);

  ASSERT_TRUE(WaitUntil([&] { return Docked(); }, 30000))
      << wm << ": the window did not dock: " << ShownDescription();
  EXPECT_TRUE(WaitUntil([&] { return StripSeen(); }, 5000))
      << wm << ": the strip is not on the screen";
  // Without a window manager nothing sends the close; with i3, twice more.
  for (int i = 0; i < (none ? 1 : 3); ++i) {
    if (i > 0) {
      ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
    }
    MoveOntoStrip();
    EXPECT_TRUE(WaitUntil([&] { return OuterOf(main_).viewable; }, 10000))
        << wm << ": the strip did not bring it back: " << Describe(main_);
    if (none) {
      EXPECT_TRUE(RestoredToStay()) << wm << ": " << Describe(main_);
    }
  }

  // The hand-off: the QR window opens and the main window goes.
  display_.Start(u"sh"_s, {"-c", "printf 0308001000032 | xclip -selection clipboard -quiet"});
  ASSERT_TRUE(WaitUntil(
      [&] { return display_.Run("xclip", {"-o", "-selection", "clipboard"}) == "0308001000032"; },
      10000));
  display_.Run("xdotool", {"mousemove", "--window", main_, QString::number(Px(5400) + 20),
                           QString::number(Px(6720) + 10), "click", "1"});
  qr_ = display_.WaitForWindow(u"^工单号文字转二维码"_s, 10000);
  ASSERT_FALSE(qr_.isEmpty()) << wm << ": no QR window appeared";
  EXPECT_TRUE(WaitUntil([&] { return Docked() && OuterOf(qr_).viewable; }, 10000))
      << wm << ": the QR window is not alone on the screen: " << ShownDescription();
  MoveOntoStrip();
  EXPECT_TRUE(WaitUntil([&] { return OuterOf(main_).viewable; }, 10000))
      << wm << ": the strip did not bring it back: " << Describe(main_);
  EXPECT_EQ(program_->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, WithoutMinimiseTest,
                         ::testing::Values(WindowManager{"none"}, WindowManager{"i3"}),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrune
