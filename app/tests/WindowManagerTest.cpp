// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under the window managers of its users' desktops
// (openbox; mutter of GNOME; KWin of KDE, Deepin/UOS and Kylin; xfwm4 of
// Xfce; marco of MATE), each on a display of the test's own, through one
// scenario: shown at start on the workspace in use, docked to the corner
// strip, restored by the strip exactly where it belongs (ten times), back
// after show-desktop, restored with the keyboard focus by activation as a
// task bar asks for it and by Alt+Tab, on every workspace, the QR window on the
// workspace in use and above the main window; and under openbox, two
// monitors.  Every step waits for what it expects, up to a deadline.  The
// rules behind the steps have their fast tests against a fake window
// manager (WindowPresenceTest); this is the smoke test that the real ones
// take them as meant.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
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
  bool DockByCloseBox() {
    MoveMouse(500, 400);
    display_.Run("wmctrl", {"-i", "-c", main_});
    return WaitUntil([&] { return Docked(); }, 10000);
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

  void StartWindowManager() {
    const WindowManager& manager = GetParam();
    ASSERT_TRUE(display_.Ok()) << "Xvfb did not start: " << display_.Error().toStdString();
    ASSERT_TRUE(home_.isValid());
    // Settings and sockets of the window manager's own, apart from those of
    // the other tests running at the same time.
    for (const char* dir : {"config", "data", "cache", "runtime"}) QDir(home_.path()).mkpath(dir);
    QFile::setPermissions(home_.filePath("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    display_.SetVariable("XDG_CONFIG_HOME", home_.filePath("config"));
    display_.SetVariable("XDG_DATA_HOME", home_.filePath("data"));
    display_.SetVariable("XDG_CACHE_HOME", home_.filePath("cache"));
    display_.SetVariable("XDG_RUNTIME_DIR", home_.filePath("runtime"));
    // KWin reads its workspaces from its settings (asked for while it
    // starts, it may not give them); the others take wmctrl's word.
    QFile kwinrc(home_.filePath("config/kwinrc"));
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
              RootCardinal("_NET_NUMBER_OF_DESKTOPS") >= 2) {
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
    program_ = &display_.Start(QStringLiteral(KESTRUNE_PROGRAM));
    main_ = display_.WaitForWindow("^Kestrune - ", 20000);
    ASSERT_FALSE(main_.isEmpty()) << "no main window appeared";
  }

  testing::XvfbDisplay display_;
  QTemporaryDir home_;
  QProcess* program_ = nullptr;
  QString main_;
  QString qr_;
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
  EXPECT_TRUE(Listed()) << wm << ": the docked window is not in the window list";

  // The strip restores it exactly where it belongs, every time.
  int exact = 0;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) {
      ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
    }
    MoveMouse(0, 0);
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
  MoveMouse(0, 0);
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
  // And Alt+Tab itself, Alt held while Tab goes down and up.
  ASSERT_TRUE(DockByCloseBox()) << wm << ": the close box did not dock";
  display_.Run("xdotool", {"keydown", "alt"});
  QThread::msleep(300);
  display_.Run("xdotool", {"key", "Tab"});
  QThread::msleep(500);
  display_.Run("xdotool", {"keyup", "alt"});
  EXPECT_TRUE(RestoredToStay()) << wm << ": Alt+Tab did not restore: " << Describe(main_);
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
  MoveMouse(0, 0);
  EXPECT_TRUE(RestoredToStay()) << wm << ": restored on workspace 1: " << Describe(main_);
  EXPECT_EQ(RootCardinal("_NET_CURRENT_DESKTOP"), 1);

  // A hand-off: the clipboard's text shown by the QR window on the
  // workspace in use; the main window docks, the QR window stays; back from
  // the dock, the main window stays below the QR window.
  display_.Start(u"sh"_s, {"-c", "printf 0308001000032 | xclip -selection clipboard -quiet"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        return display_.Run("xclip", {"-o", "-selection", "clipboard"}) == "0308001000032";
      },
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
        if (qrDesktop.isEmpty()) return OuterOf(qr_).viewable;
        return qrDesktop[0] == 1 || qrDesktop[0] == -1;
      },
      5000))
      << wm << ": the QR window is not on the workspace in use: "
      << (qrDesktop.isEmpty() ? QString(u"none"_s) : QString::number(qrDesktop[0])).toStdString();
  EXPECT_TRUE(WaitUntil([&] { return Docked(); }, 10000))
      << wm << ": the hand-off did not dock the main window: " << ShownDescription();
  EXPECT_FALSE(WaitUntil([&] { return !OuterOf(qr_).viewable; }, 1000))
      << wm << ": the QR window went with the docked main window";
  MoveMouse(0, 0);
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
                                           WindowManager{"marco"}),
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
  MoveMouse(640, 0);
  EXPECT_TRUE(RestoredToStay(640, 0)) << wm << ": " << Describe(main_);

  // Moved by the user onto the left monitor: it docks and comes back there.
  display_.Run("xdotool", {"windowmove", main_, "20", "150"});
  ASSERT_TRUE(WaitUntil([&] { return OuterOf(main_).y >= 100 && OuterOf(main_).x < 100; }, 5000));
  ASSERT_TRUE(DockByCloseBox() || WaitUntil([&] { return Docked(0, 100); }, 5000));
  EXPECT_TRUE(Docked(0, 100)) << wm << ": not docked at the left monitor's corner: "
                              << ShownDescription();
  MoveMouse(0, 100);
  EXPECT_TRUE(RestoredToStay(0, 100)) << wm << ": " << Describe(main_);

  // The left monitor unplugged while docked: the strip goes to the primary.
  MoveMouse(500, 400);
  display_.Run("wmctrl", {"-i", "-c", main_});
  ASSERT_TRUE(WaitUntil([&] { return Docked(0, 100); }, 10000));
  display_.Run("xrandr", {"--delmonitor", "L"});
  EXPECT_TRUE(WaitUntil([&] { return Docked(640, 0); }, 10000))
      << wm << ": the strip stayed where no monitor is: " << ShownDescription();
  MoveMouse(640, 0);
  EXPECT_TRUE(RestoredToStay(640, 0)) << wm << ": " << Describe(main_);
}

INSTANTIATE_TEST_SUITE_P(, TwoMonitorsTest, ::testing::Values(WindowManager{"openbox"}),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrune
