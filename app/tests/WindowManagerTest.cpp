// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under the window managers of its users' desktops
// (openbox; mutter of GNOME; KWin of KDE, Deepin/UOS and Kylin), each on a
// display of the test's own: the docked window is no more than the strip
// at the corner, the corner pixel restores it, a workspace switch and
// show-desktop lose nothing, the close box docks it, and the QR window
// stays above the main window.  Every step waits for what it expects, up
// to a deadline.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "XvfbDisplay.h"

namespace kestrune {

using namespace Qt::StringLiterals;
namespace {

// Twips to pixels at the 96 DPI of the test's display.
int Px(int twips) {
  return (twips * 96 + 720) / 1440;
}

struct WindowManager {
  const char* name;
  QString binary;  // must be installed
  QString program;
  QStringList arguments;
};

void PrintTo(const WindowManager& manager, std::ostream* out) {
  *out << manager.name;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (condition()) return true;
    QThread::msleep(50);
  }
  return condition();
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
      if (rect.viewable) shown.push_back(rect);
    }
    return shown;
  }

  // Docked: the main window is not on the screen, and what is there of the
  // program fits the corner's 10 x 10 pixels.
  bool Docked() {
    if (OuterOf(main_).viewable) return false;
    const QList<Rect> shown = ShownWindows();
    if (shown.isEmpty()) return false;
    for (const Rect& rect : shown) {
      if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > 10 || rect.y + rect.height > 10) {
        return false;
      }
    }
    return true;
  }

  // Restored: the main window shown at Width 11550, Height 7770 and Top
  // 520 (Left 0), within the pixel that rounding may give or take; a
  // window manager may first put the window mapped anew by its client
  // area, before the program moves its frame there, so the frame's own
  // extent is allowed above and left of that.
  bool Restored() {
    const Rect rect = OuterOf(main_);
    const QList<int> extents = Cardinals(main_, "_NET_FRAME_EXTENTS");
    const int left = extents.size() == 4 ? extents[0] : 0;
    const int top = extents.size() == 4 ? extents[2] : 0;
    return rect.viewable && rect.x >= -left - 1 && rect.x <= 1 && rect.y >= Px(520) - top - 1 &&
           rect.y <= Px(520) + 1 && std::abs(rect.width - Px(11550)) <= 1 &&
           std::abs(rect.height - Px(7770)) <= 1;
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
    ASSERT_FALSE(QStandardPaths::findExecutable(manager.binary).isEmpty())
        << manager.binary.toStdString()
        << " is not installed: scripts/install-deps test installs it";
    ASSERT_TRUE(display_.Ok()) << "Xvfb did not start";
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
    display_.Start(manager.program, manager.arguments);
    // Ready once it answers: two workspaces asked for and granted.
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (RootCardinal("_NET_NUMBER_OF_DESKTOPS") == 2) return true;
          display_.Run("wmctrl", {"-n", "2"});
          return false;
        },
        30000))
        << manager.name << " did not start or does not give two workspaces (Xvfb "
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
};

TEST_P(WindowManagerTest, DockWorkspacesShowDesktopCloseBoxAndQrWindow) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const char* wm = GetParam().name;

  // Ten seconds untouched: only the strip stays, at the corner.
  ASSERT_TRUE(WaitUntil([&] { return Docked(); }, 30000))
      << wm << ": the window did not dock: " << ShownDescription();

  // Another workspace: the strip is there, and restores the window there.
  display_.Run("wmctrl", {"-s", "1"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_CURRENT_DESKTOP") == 1; }, 10000));
  EXPECT_TRUE(Docked()) << wm << ": the strip went with the workspace";
  MoveMouse(0, 0);
  ASSERT_TRUE(WaitUntil([&] { return Restored(); }, 10000))
      << wm << ": the corner pixel did not restore the window at its geometry: " << Describe(main_);
  const QList<int> desktop = Cardinals(main_, "_NET_WM_DESKTOP");
  ASSERT_EQ(desktop.size(), 1);
  EXPECT_TRUE(desktop[0] == -1 || desktop[0] == 1) << wm << ": on workspace " << desktop[0];
  EXPECT_EQ(RootCardinal("_NET_CURRENT_DESKTOP"), 1);

  // The close box docks it, and it stays docked with the mouse still in
  // the corner where it restored the window.
  display_.Run("wmctrl", {"-i", "-c", main_});
  ASSERT_TRUE(WaitUntil([&] { return Docked(); }, 10000)) << wm << ": the close box did not dock";
  EXPECT_FALSE(WaitUntil([&] { return !Docked(); }, 1500))
      << wm << ": the window came back without the mouse moving onto the strip";

  // Show desktop hides nothing of the strip, and the window it restores is
  // really shown: mapped, not minimised, active.
  MoveMouse(500, 400);
  display_.Run("wmctrl", {"-k", "on"});
  ASSERT_TRUE(WaitUntil([&] { return RootCardinal("_NET_SHOWING_DESKTOP") == 1; }, 10000));
  EXPECT_TRUE(Docked()) << wm << ": show desktop hid the strip";
  MoveMouse(0, 0);
  // Where it lands then is the window manager's (KWin puts it against the
  // top edge): shown at its size is what counts.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const Rect rect = OuterOf(main_);
        return rect.viewable && std::abs(rect.width - Px(11550)) <= 1 &&
               std::abs(rect.height - Px(7770)) <= 1;
      },
      10000))
      << wm << ": after show desktop the strip did not bring the window back: " << Describe(main_);
  EXPECT_TRUE(WaitUntil(
      [&] {
        return display_.Run("xprop", {"-id", main_, "WM_STATE"}).contains("Normal") &&
               RootCardinal("_NET_ACTIVE_WINDOW") == static_cast<int>(main_.toUInt());
      },
      10000))
      << wm << ": the restored window is not the active one";

  // A hand-off: the clipboard's text shown by the QR window, on this
  // workspace, above (transient for) the main window.
  display_.Start(u"sh"_s, {"-c", "printf 0308001000032 | xclip -selection clipboard -quiet"});
  ASSERT_TRUE(WaitUntil(
      [&] {
        return display_.Run("xclip", {"-o", "-selection", "clipboard"}) == "0308001000032";
      },
      10000));
  // "剪贴板数据显示为二维码" at 5400, 6720 twips in the client area.
  display_.Run("xdotool", {"mousemove", "--window", main_, QString::number(Px(5400) + 20),
                           QString::number(Px(6720) + 10), "click", "1"});
  const QString qr = display_.WaitForWindow(u"^工单号文字转二维码"_s, 10000);
  ASSERT_FALSE(qr.isEmpty()) << wm << ": no QR window appeared";
  EXPECT_TRUE(display_.Run("xprop", {"-id", qr, "WM_TRANSIENT_FOR"}).contains("window id"));
  const QList<int> qrDesktop = Cardinals(qr, "_NET_WM_DESKTOP");
  EXPECT_TRUE(!qrDesktop.isEmpty() && (qrDesktop[0] == 1 || qrDesktop[0] == -1))
      << wm << ": the QR window is not on the workspace in use";
  // The hand-off docks the main window.
  EXPECT_TRUE(WaitUntil([&] { return !OuterOf(main_).viewable; }, 10000))
      << wm << ": the hand-off did not dock the main window";
  // Back from the dock while the code is on screen, the main window stays
  // below the QR window.
  MoveMouse(0, 0);
  ASSERT_TRUE(WaitUntil([&] { return OuterOf(main_).viewable; }, 10000))
      << wm << ": the corner pixel did not bring the main window back over the QR window";
  EXPECT_TRUE(WaitUntil([&] { return Above(qr, main_); }, 5000))
      << wm << ": the main window came back above the QR window";
  EXPECT_FALSE(WaitUntil([&] { return !Above(qr, main_); }, 1000))
      << wm << ": the main window went above the QR window a moment later";
  EXPECT_EQ(program_->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(, WindowManagerTest,
                         ::testing::Values(WindowManager{"openbox", u"openbox"_s, u"openbox"_s, {}},
                                           WindowManager{"mutter",
                                                         u"mutter"_s,
                                                         u"dbus-run-session"_s,
                                                         {"--", "mutter", "--replace", "--x11"}},
                                           WindowManager{"kwin_x11",
                                                         u"kwin_x11"_s,
                                                         u"dbus-run-session"_s,
                                                         {"--", "kwin_x11", "--replace"}}),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kestrune
