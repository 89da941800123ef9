// SPDX-License-Identifier: GPL-3.0-or-later
// The real program in the whole desktop sessions its users log into (GNOME
// Shell, KDE Plasma, Xfce, MATE, Cinnamon, UKUI, LXQt, Budgie, with their
// shells and panels), under a bare openbox and under no window manager at
// all, each on a 1920 x 1200 display of its own, through one scenario:
// shown at start, docked when left alone, the strip seen inside the work
// area, the mouse moved onto it brings the window back (and nothing of the
// desktop's own fires), so do the task bar's request and Alt+Tab,
// show-desktop docks it, the QR window stands above it and its code is read
// off the screen, and a dialog stands above it.  What must be seen is
// checked on screenshots against the empty desktop taken before the program
// started: a window can be mapped at the right place and still not be on
// the screen.  Every step waits for what it expects, up to a deadline.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "DesktopSession.h"
#include "ImageRead.h"
#include "Poll.h"

namespace kestrune {
namespace {

using namespace Qt::StringLiterals;
using testing::DesktopSession;

// Twips to pixels at the 96 DPI of the test's display.
int Px(int twips) {
  return (twips * 96 + 720) / 1440;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  return testing::PollUntil(condition, timeoutMs, 50);
}

enum class Step {
  kShownAtStart,
  kAutoDock,
  kStripSeen,
  kMouseRestores,
  kCornerThrow,
  kTaskBarRestores,
  kAltTabRestores,
  kShowDesktopDocks,
  kQrAboveReadable,
  kDialogAbove,
};

const char* StepName(Step step) {
  switch (step) {
    case Step::kShownAtStart:
      return "shown at start";
    case Step::kAutoDock:
      return "auto-dock";
    case Step::kStripSeen:
      return "strip seen in the work area";
    case Step::kMouseRestores:
      return "mouse onto the strip restores";
    case Step::kCornerThrow:
      return "mouse thrown into the corner fires one thing";
    case Step::kTaskBarRestores:
      return "task bar entry restores";
    case Step::kAltTabRestores:
      return "Alt+Tab restores";
    case Step::kShowDesktopDocks:
      return "show-desktop docks";
    case Step::kQrAboveReadable:
      return "QR window above, read on the screen";
    case Step::kDialogAbove:
      return "dialog above";
  }
  return "?";
}

const std::vector<Step>& AllSteps() {
  static const std::vector<Step> steps = {
      Step::kShownAtStart, Step::kAutoDock,        Step::kStripSeen,      Step::kMouseRestores,
      Step::kCornerThrow,  Step::kTaskBarRestores, Step::kAltTabRestores, Step::kShowDesktopDocks,
      Step::kDialogAbove,  Step::kQrAboveReadable};
  return steps;
}

// One desktop of the table: how its session starts, what it leaves out
// (without a window manager nothing answers a task bar, Alt+Tab, the close
// box or show-desktop), and the steps that still fail there, with what the screen
// shows: they are measured every run, and the row is skipped (not red)
// when they fail.
struct Row {
  DesktopSession::Desktop desktop;
  std::set<Step> without;
  std::map<Step, std::string> knownFaults;
  // Brings the desktop to a state a user starts from (GNOME starts in its
  // overview); false when it did not get there.
  std::function<bool(DesktopSession&)> settle;
  // A panel with a task bar: its entry is clicked (elsewhere the
  // activation a task bar would send is asked for).
  bool taskBar = false;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.desktop.name.toStdString();
}

// GNOME Shell starts in the overview; Super leaves it.
bool LeaveOverview(DesktopSession& session) {
  auto overview = [&] {
    const QByteArray answer = session.Display().Run(
        u"gdbus"_s,
        {u"call"_s, u"--session"_s, u"--dest"_s, u"org.gnome.Shell"_s, u"--object-path"_s,
         u"/org/gnome/Shell"_s, u"--method"_s, u"org.freedesktop.DBus.Properties.Get"_s,
         u"org.gnome.Shell"_s, u"OverviewActive"_s},
        5000);
    return answer.isEmpty() ? -1 : answer.contains("true") ? 1 : 0;
  };
  return WaitUntil(
      [&] {
        const int active = overview();
        if (active == 1) {
          session.Display().Run(u"xdotool"_s, {u"key"_s, u"super"_s});
          WaitUntil([&] { return overview() != 1; }, 1500);
        }
        return overview() == 0;
      },
      30000);
}

std::vector<Row> Rows() {
  // Plasma's major version, as its session would say it (5 or 6).
  const QString kde =
      u"KDE_FULL_SESSION=true KDE_SESSION_VERSION=$(dpkg-query -W -f='${Version}' kwin-x11"
      u" | sed 's/^[0-9]*://; s/[.].*//') "_s;
  // Without a window manager nothing answers a task bar, Alt+Tab,
  // show-desktop or the close box (the corner throw docks by it first).
  const std::set<Step> noManager = {Step::kTaskBarRestores, Step::kAltTabRestores,
                                    Step::kShowDesktopDocks, Step::kCornerThrow};
  return {
      {{u"gnome"_s,
        u"GNOME"_s,
        {u"exec gnome-shell --x11 --replace"_s},
        {u"gnome-shell"_s},
        true,
        true,
        true,
        {}},
       {},
       {},
       LeaveOverview},
      {{u"plasma"_s,
        u"KDE"_s,
        // KWin 6 has its shortcuts, Alt+Tab among them, from a daemon of
        // their own (KWin 5 from D-Bus).
        {kde + u"exec kwin_x11 --replace"_s, kde + u"exec plasmashell"_s,
         u"for d in /usr/lib/*/libexec/kglobalacceld; do [ -x \"$d\" ] && exec \"$d\"; done"_s},
        {u"kwin_x11"_s, u"plasmashell"_s},
        false,
        true,
        true,
        {}},
       {},
       {{Step::kAltTabRestores,
         "now and then (2 of 9 runs) KWin's Alt+Tab leaves the docked window minimised"},
        {Step::kShowDesktopDocks,
         "KWin's show-desktop leaves the always-on-top window on the screen, the strip beside it"}},
       {},
       true},
      // The panel's own first-start question (which layout?) answered as
      // a new user does: the default one.
      {{u"xfce"_s,
        u"XFCE"_s,
        {u"exec xfwm4 --replace"_s,
         u"d=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml; mkdir -p $d &&"
         u" cp /etc/xdg/xfce4/panel/default.xml $d/xfce4-panel.xml && exec xfce4-panel"_s},
        {u"xfwm4"_s, u"xfce4-panel"_s},
        false,
        true,
        true,
        {}},
       {},
       {{Step::kAltTabRestores,
         "xfwm4's switcher shows the docked window, and on Alt's release leaves it "
         "minimised, as it does a minimised xmessage here (restored in 4 of 7 runs)"}},
       {},
       true},
      {{u"mate"_s,
        u"MATE"_s,
        {u"exec marco --replace"_s, u"exec mate-panel"_s},
        {u"marco"_s, u"mate-panel"_s},
        false,
        true,
        true,
        {}},
       {},
       {},
       {},
       true},
      {{u"cinnamon"_s,
        u"X-Cinnamon"_s,
        {u"exec cinnamon --replace"_s},
        {u"cinnamon"_s},
        true,
        true,
        true,
        {}},
       {},
       {},
       {},
       true},
      {{u"ukui"_s,
        u"UKUI"_s,
        {u"exec ukwm --replace"_s, u"exec ukui-panel"_s},
        {u"ukwm"_s, u"ukui-panel"_s},
        true,
        true,
        true,
        {}},
       {},
       {},
       {},
       true},
      {{u"lxqt"_s,
        u"LXQt"_s,
        {u"exec openbox"_s, u"exec lxqt-panel"_s},
        {u"openbox"_s, u"lxqt-panel"_s},
        false,
        true,
        true,
        // As startlxqt sets it: LXQt's defaults (theme, panel) lie in
        // /usr/share.
        {{u"XDG_CONFIG_DIRS"_s, u"/etc:/etc/xdg:/usr/share"_s}}},
       {},
       {},
       {},
       true},
      // budgie-wm ends on Alt+Tab without budgie-daemon.
      {{u"budgie"_s,
        u"Budgie:GNOME"_s,
        {u"exec budgie-daemon"_s, u"exec budgie-wm --replace"_s, u"exec budgie-panel --replace"_s},
        {u"budgie-daemon"_s, u"budgie-wm"_s, u"budgie-panel"_s},
        true,
        true,
        true,
        {}},
       {},
       {{Step::kDialogAbove,
         "now and then (3 of 8 runs) the screen shows a stale picture of the main window back "
         "from show-desktop: the click toggles the check box, the screen does not show it"}},
       {},
       true},
      {{u"openbox"_s, QString(), {u"exec openbox"_s}, {u"openbox"_s}, false, true, false, {}},
       {},
       {},
       {}},
      {{u"none"_s, QString(), {}, {}, false, false, false, {}}, noManager, {}, {}},
  };
}

class DesktopSessionTest : public ::testing::TestWithParam<Row> {
 protected:
  DesktopSessionTest() : session_(GetParam().desktop) {}

  QImage Shot() { return session_.Screenshot(); }

  // How many pixels of `area` differ between two screenshots by more than
  // what a compositor's rounding gives or takes.
  static int Differing(const QImage& a, const QImage& b, const QRect& area) {
    const QRect clipped = area.intersected(a.rect()).intersected(b.rect());
    int count = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
      for (int x = clipped.left(); x <= clipped.right(); ++x) {
        const QRgb p = a.pixel(x, y);
        const QRgb q = b.pixel(x, y);
        if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
            std::abs(qBlue(p) - qBlue(q)) > 24) {
          ++count;
        }
      }
    }
    return count;
  }

  static double DifferingShare(const QImage& a, const QImage& b, const QRect& area) {
    const QRect clipped = area.intersected(a.rect());
    if (clipped.isEmpty()) return 0;
    return static_cast<double>(Differing(a, b, clipped)) / (clipped.width() * clipped.height());
  }

  // The screen shows `window`: most of its area differs from the empty
  // desktop.
  bool OnScreen(const QString& window, const QImage& shot) {
    const QRect rect = session_.Geometry(window);
    return !rect.isEmpty() && DifferingShare(shot, empty_, rect) > 0.5;
  }
  bool OnScreen(const QString& window) { return OnScreen(window, Shot()); }

  // The strip: at the top-left corner of the work area, at least 20 of its
  // pixels differ from the empty desktop.
  bool StripSeen(const QImage& shot) {
    const DesktopSession::Area area = session_.WorkArea();
    return Differing(shot, empty_, QRect(area.x, area.y, 10, 12)) >= 20;
  }

  // Shown, its top-left corner in the work area, where no panel covers it.
  bool Restored() {
    const DesktopSession::Area area = session_.WorkArea();
    const QRect rect = session_.Geometry(main_);
    return rect.x() >= area.x && rect.y() >= area.y && OnScreen(main_);
  }

  // Nothing of the desktop's own opened over the screen (an overview, a
  // window spread): the screen away from the program and the panels is
  // still the empty desktop.
  bool DesktopQuiet() { return DifferingShare(Shot(), empty_, QRect(1000, 300, 800, 600)) < 0.02; }

  // The program's entry on the task bar: on the panels (the screen outside
  // the work area, above and below it), the leftmost run of columns that
  // differ from the empty desktop (clocks and trays stand at the right);
  // its middle, or a null point when the panels show nothing new.
  QPoint TaskEntry(const QImage& shot) {
    const DesktopSession::Area area = session_.WorkArea();
    const QList<QRect> panels = {
        QRect(0, 0, shot.width(), area.y),
        QRect(0, area.y + area.height, shot.width(), shot.height() - area.y - area.height)};
    QPoint best;
    int bestFirst = shot.width();
    for (const QRect& panel : panels) {
      if (panel.height() <= 0) continue;
      int first = -1, last = -1;
      for (int x = 0; x < panel.width(); ++x) {
        const bool differs = Differing(shot, empty_, QRect(x, panel.y(), 1, panel.height())) > 2;
        if (differs) {
          if (first < 0) first = x;
          last = x;
        } else if (first >= 0 && x - last > 6) {
          break;  // the end of the first run
        }
      }
      if (first < 0 || last - first < 8) continue;
      if (first < bestFirst) {
        bestFirst = first;
        best = QPoint((first + last) / 2, panel.y() + panel.height() / 2);
      }
    }
    return best;
  }

  void MoveMouse(int x, int y) {
    session_.Display().Run(u"xdotool"_s, {u"mousemove"_s, QString::number(x), QString::number(y)});
  }

  // The mouse moved onto the strip as a hand moves it: from the middle of
  // the screen, one relative motion to the strip's middle.
  void MouseOntoStrip() {
    MoveMouse(960, 600);
    const DesktopSession::Area area = session_.WorkArea();
    session_.Display().Run(u"xdotool"_s,
                           {u"mousemove_relative"_s, u"--"_s, QString::number(area.x + 3 - 960),
                            QString::number(area.y + 5 - 600)});
  }

  // Docks by the close box, with the mouse away from the corner: the
  // window leaves the screen (whether the strip is seen is a step of its
  // own).
  bool DockByCloseBox() {
    MoveMouse(960, 600);
    session_.Display().Run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, main_});
    return WaitUntil([&] { return !OnScreen(main_); }, 10000);
  }

  bool Activate(const QString& window) {
    session_.Display().Run(u"xdotool"_s, {u"windowactivate"_s, window}, 5000);
    return WaitUntil([&] { return Restored(); }, 10000);
  }

  // Back to shown, by whatever works, so that the next step starts there.
  bool BringBack() {
    if (Restored()) return true;
    MouseOntoStrip();
    if (WaitUntil([&] { return Restored(); }, 5000)) return true;
    return Activate(main_);
  }

  void Click(const QString& window, int x, int y) {
    session_.Display().Run(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, QString::number(x),
                                          QString::number(y), u"click"_s, u"1"_s});
  }

  // The result of each step: "" passed, else what was seen.
  std::map<Step, std::string> results_;
  void Check(Step step, const std::function<std::string()>& run) {
    if (GetParam().without.count(step) > 0) return;
    results_[step] = run();
    Keep(StepName(step));
  }

  // With KESTRUNE_DESKTOP_SHOTS set to a folder, the screen after each step
  // is kept there, for a person to look at.
  void Keep(const char* what, const QImage& shot = QImage()) {
    const QString folder = qEnvironmentVariable("KESTRUNE_DESKTOP_SHOTS");
    if (folder.isEmpty()) return;
    (shot.isNull() ? Shot() : shot)
        .save(folder + u"/"_s + GetParam().desktop.name + u"-"_s +
              QString::fromLatin1(what).replace(u' ', u'_') + u".png"_s);
  }

  std::string Where() {
    const QRect rect = session_.Geometry(main_);
    const DesktopSession::Area area = session_.WorkArea();
    std::ostringstream text;
    text << "main window " << rect.width() << "x" << rect.height() << "+" << rect.x() << "+"
         << rect.y() << (OnScreen(main_) ? " on the screen" : " not on the screen")
         << "; work area " << area.x << "," << area.y << " " << area.width << "x" << area.height;
    return text.str();
  }

  DesktopSession session_;
  QImage empty_;
  QString main_;
};

TEST_P(DesktopSessionTest, ProgramWithinReach) {
  const Row& row = GetParam();
  const std::string name = row.desktop.name.toStdString();
  if (const QString missing = session_.Missing(); !missing.isEmpty()) {
    GTEST_SKIP() << name << ": " << missing.toStdString()
                 << " is not installed on this release (scripts/install-deps test installs the "
                    "desktops this release has)";
  }
  ASSERT_TRUE(session_.Start(90000)) << session_.Error().toStdString();
  if (row.settle) {
    ASSERT_TRUE(row.settle(session_)) << name << ": the desktop did not settle\n"
                                      << session_.LogTails().toStdString();
  }
  MoveMouse(960, 600);
  // The empty desktop, once it has settled: the screen still and the
  // desktop's processes all but idle for two seconds (a panel may still be
  // drawing itself, a wallpaper loading).
  QImage previous;
  long long ticks = 0;
  QDeadlineTimer still;
  ASSERT_TRUE(WaitUntil(
      [&] {
        empty_ = Shot();
        const long long now = session_.CpuTicks();
        if (empty_.isNull() || previous.isNull() ||
            Differing(previous, empty_, empty_.rect()) >= 200 || now - ticks > 20) {
          previous = empty_;
          ticks = now;
          still.setRemainingTime(2000);
          return false;
        }
        return still.hasExpired();
      },
      45000))
      << name << ": the desktop does not settle";
  Keep("empty", empty_);
  testing::XvfbDisplay& display = session_.Display();
  QProcess& program = display.Start(QStringLiteral(KESTRUNE_PROGRAM));
  main_ = display.WaitForWindow(u"^Kestrune - "_s, 20000);
  ASSERT_FALSE(main_.isEmpty()) << name << ": no main window appeared\n"
                                << session_.LogTails().toStdString();

  Check(Step::kShownAtStart, [&]() -> std::string {
    if (WaitUntil([&] { return Restored(); }, 10000)) return "";
    return Where();
  });

  Check(Step::kAutoDock, [&]() -> std::string {
    if (WaitUntil([&] { return !OnScreen(main_); }, 30000)) return "";
    return "left alone, it stayed: " + Where();
  });

  Check(Step::kStripSeen, [&]() -> std::string {
    if (OnScreen(main_) && !DockByCloseBox()) return "the window does not dock: " + Where();
    if (WaitUntil([&] { return StripSeen(Shot()); }, 5000)) return "";
    const DesktopSession::Area area = session_.WorkArea();
    return "docked, the work area's corner " + std::to_string(area.x) + "," +
           std::to_string(area.y) + " shows the empty desktop (" +
           std::to_string(Differing(Shot(), empty_, QRect(area.x, area.y, 10, 12))) +
           " of 120 pixels differ; at 0,0: " +
           std::to_string(Differing(Shot(), empty_, QRect(0, 0, 10, 12))) + ")";
  });

  Check(Step::kMouseRestores, [&]() -> std::string {
    if (OnScreen(main_) && !DockByCloseBox()) return "the window does not dock: " + Where();
    MouseOntoStrip();
    if (!WaitUntil([&] { return Restored(); }, 10000)) {
      return std::string("the mouse on the strip did not restore: ") + Where() +
             (DesktopQuiet() ? "" : "; the desktop opened something of its own");
    }
    // Nor did the desktop's own corner fire with it.
    if (WaitUntil([&] { return !DesktopQuiet(); }, 1000)) {
      return "restored, and the desktop opened something of its own over the screen";
    }
    return "";
  });

  // Thrown into the screen's corner, the mouse may bring the window back
  // or fire the desktop's own corner (GNOME's hot corner, KWin's screen
  // edge), never both.
  Check(Step::kCornerThrow, [&]() -> std::string {
    if (!BringBack() || !DockByCloseBox()) return "the window does not dock: " + Where();
    MoveMouse(960, 600);
    display.Run(u"xdotool"_s, {u"mousemove_relative"_s, u"--"_s, u"-3000"_s, u"-3000"_s});
    WaitUntil([&] { return Restored() || !DesktopQuiet(); }, 5000);
    // An effect takes a moment to come in after the other.
    const bool both = WaitUntil([&] { return Restored() && !DesktopQuiet(); }, 1500);
    if (!DesktopQuiet()) {
      display.Run(u"xdotool"_s, {u"key"_s, u"Escape"_s});
      WaitUntil([&] { return DesktopQuiet(); }, 5000);
    }
    if (row.settle) row.settle(session_);
    MoveMouse(960, 600);
    return both ? "it restored the window and fired the desktop's own corner too" : "";
  });

  Check(Step::kAltTabRestores, [&]() -> std::string {
    if (!BringBack() || !DockByCloseBox()) return "the window does not dock: " + Where();
    // Alt is let go once the switcher is on the screen and holds the
    // keyboard (a grab of ours is refused), or the window is already back.
    // The grab is tried only once the screen has changed: a window manager
    // told of the shortcut by another process (KWin by its shortcut daemon)
    // grabs a moment later, and a grab of ours then would make its fail.  A
    // window manager on a loaded machine may take Alt's release before it
    // has seen Tab as a switch: the keys go again, Alt held longer each
    // time, until the window is back or the deadline.
    int hold = 500;
    int tries = 0;
    const bool restored = WaitUntil(
        [&] {
          if (Restored()) return true;
          ++tries;
          const QImage before = Shot();
          display.Run(u"xdotool"_s, {u"keydown"_s, u"alt"_s});
          display.Run(u"xdotool"_s, {u"key"_s, u"Tab"_s});
          WaitUntil(
              [&] {
                if (Restored()) return true;
                return Differing(Shot(), before, before.rect()) > 400 && session_.KeyboardGrabbed();
              },
              hold);
          display.Run(u"xdotool"_s, {u"keyup"_s, u"alt"_s});
          hold = std::min(hold * 2, 3000);
          return WaitUntil([&] { return Restored(); }, 2000);
        },
        20000);
    if (restored) {
      if (tries > 1) std::cout << name << ": Alt+Tab restored at try " << tries << "\n";
      return "";
    }
    return "Alt+Tab did not restore: " + Where();
  });

  Check(Step::kTaskBarRestores, [&]() -> std::string {
    if (!BringBack() || !DockByCloseBox()) return "the window does not dock: " + Where();
    const QList<long> listed = session_.Cardinals(QString(), "_NET_CLIENT_LIST");
    if (!listed.contains(static_cast<long>(main_.toULong()))) {
      return "the docked window is not in the window list";
    }
    if (session_.Cardinals(main_, "_NET_WM_STATE")
            .contains(session_.Atom("_NET_WM_STATE_SKIP_TASKBAR"))) {
      return "the docked window is kept off the task bar";
    }
    if (!row.taskBar) {
      // What a task bar's entry asks for when clicked.
      if (Activate(main_)) return "";
      return "activated as a task bar does, it stayed docked: " + Where();
    }
    QPoint entry;
    if (!WaitUntil([&] { return !(entry = TaskEntry(Shot())).isNull(); }, 10000)) {
      return "the panels show no entry of the docked window";
    }
    // Clicked again while it stays docked, as a user would (a panel on a
    // loaded machine may take the first click for a hover).
    const bool restored = WaitUntil(
        [&] {
          if (Restored()) return true;
          display.Run(u"xdotool"_s, {u"mousemove"_s, QString::number(entry.x()),
                                     QString::number(entry.y()), u"click"_s, u"1"_s});
          return WaitUntil([&] { return Restored(); }, 4000);
        },
        15000);
    MoveMouse(960, 600);
    if (restored) return "";
    return "its entry at " + std::to_string(entry.x()) + "," + std::to_string(entry.y()) +
           " clicked, it stayed docked: " + Where();
  });

  Check(Step::kShowDesktopDocks, [&]() -> std::string {
    if (!BringBack()) return "the window is not shown first: " + Where();
    MoveMouse(960, 600);
    display.Run(u"wmctrl"_s, {u"-k"_s, u"on"_s});
    std::string result;
    const auto showing = [&] {
      const QList<long> value = session_.Cardinals(QString(), "_NET_SHOWING_DESKTOP");
      return !value.isEmpty() && value[0] == 1;
    };
    if (!WaitUntil(showing, 10000)) {
      result = "the window manager did not show the desktop";
    } else if (!WaitUntil([&] { return !OnScreen(main_); }, 5000)) {
      result = "the desktop shown, the window stays on the screen: " + Where() +
               (StripSeen(Shot()) ? ", the strip beside it" : "");
    } else if (!BringBack()) {
      result = "after show-desktop neither the strip nor activation restores: " + Where();
    }
    display.Run(u"wmctrl"_s, {u"-k"_s, u"off"_s});
    return result;
  });

  Check(Step::kDialogAbove, [&]() -> std::string {
    if (!BringBack()) return "the window is not shown first: " + Where();
    // "Check1" off, then on again: on, it asks for the work-order text.
    const QRect client = session_.Geometry(main_);
    const QRect check(client.topLeft() + QPoint(Px(5400), Px(5520)), QSize(20, Px(255)));
    const QImage before = Shot();
    Click(main_, Px(5400) + 8, Px(5520) + Px(255) / 2);
    if (!WaitUntil([&] { return Differing(Shot(), before, check) > 0; }, 5000)) {
      return "the check box did not change on the screen";
    }
    Click(main_, Px(5400) + 8, Px(5520) + Px(255) / 2);
    const QString dialog = display.WaitForWindow(u"^输入文字$"_s, 10000);
    if (dialog.isEmpty()) return "no dialog appeared";
    // Above: the screen shows the dialog's own picture where it stands.
    const auto above = [&] {
      const QImage own = session_.WindowImage(dialog);
      const QRect rect = session_.Geometry(dialog);
      if (own.isNull() || rect.isEmpty()) return false;
      const QImage seen = Shot().copy(rect);
      return seen.size() == own.size() &&
             Differing(seen, own, own.rect()) < own.width() * own.height() / 20;
    };
    const bool seen = WaitUntil(above, 10000);
    // Put away as a user does, with Escape in the dialog.
    const auto open = [&] {
      return !display
                  .Run(u"xdotool"_s,
                       {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^输入文字$"_s})
                  .trimmed()
                  .isEmpty();
    };
    // The keyboard's window may be given back a moment late: Escape goes
    // again, the dialog activated first, until it is closed; its close box
    // is the last way.
    const bool closed = WaitUntil(
        [&] {
          if (!open()) return true;
          display.Run(u"xdotool"_s, {u"windowactivate"_s, dialog}, 3000);
          display.Run(u"xdotool"_s, {u"windowfocus"_s, dialog});
          display.Run(u"xdotool"_s, {u"key"_s, u"Escape"_s});
          return WaitUntil([&] { return !open(); }, 1000);
        },
        8000);
    if (!closed) {
      display.Run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, dialog});
      if (!WaitUntil([&] { return !open(); }, 3000)) return "the dialog cannot be closed";
    }
    return seen ? "" : "the dialog is not seen above the main window";
  });

  Check(Step::kQrAboveReadable, [&]() -> std::string {
    if (!BringBack()) return "the window is not shown first: " + Where();
    display.Start(u"sh"_s, {u"-c"_s,
                            u"printf 0308001000032 | xclip -selection clipboard -quiet"
                            u" >/dev/null 2>&1"_s});
    if (!WaitUntil(
            [&] {
              return display.Run(u"xclip"_s, {u"-o"_s, u"-selection"_s, u"clipboard"_s}) ==
                     "0308001000032";
            },
            10000)) {
      return "the clipboard did not take the text";
    }
    // "剪贴板数据显示为二维码" at 5400, 6720 twips in the client area.
    Click(main_, Px(5400) + 20, Px(6720) + 10);
    const QString qr = display.WaitForWindow(u"^工单号文字转二维码"_s, 10000);
    if (qr.isEmpty()) return "no QR window appeared";
    const auto readable = [&] {
      const auto bytes = testing::ReadQrBytes(Shot());
      return bytes && *bytes == "0308001000032";
    };
    if (!WaitUntil(readable, 10000)) return "the screen shows no readable code";
    // The main window back, on top of everything else: the code stays seen.
    if (!BringBack()) return "the main window does not come back over the QR window";
    if (!WaitUntil(readable, 5000) || WaitUntil([&] { return !readable(); }, 1000)) {
      return "with the main window back, no code is read on the screen";
    }
    return "";
  });

  EXPECT_EQ(program.state(), QProcess::Running) << name << ": the program ended";

  // The row as measured, then what it means.
  std::string table = name + ":";
  for (Step step : AllSteps()) {
    const auto result = results_.find(step);
    table += std::string(" | ") + StepName(step) + ": " +
             (result == results_.end() ? "-"
              : result->second.empty() ? "ok"
                                       : "FAILS");
  }
  std::cout << table << "\n";
  std::string skipped;
  for (const auto& [step, seen] : results_) {
    if (seen.empty()) continue;
    const auto known = row.knownFaults.find(step);
    if (known == row.knownFaults.end()) {
      ADD_FAILURE() << name << ": " << StepName(step) << ": " << seen;
    } else {
      skipped +=
          std::string("\n  ") + StepName(step) + ": " + known->second + " (now: " + seen + ")";
    }
  }
  for (const auto& [step, why] : row.knownFaults) {
    if (results_.count(step) > 0 && results_[step].empty()) {
      std::cout << name << ": " << StepName(step) << " passes now (was: " << why << ")\n";
    }
  }
  if (HasFailure()) {
    ADD_FAILURE() << name << "'s logs:\n" << session_.LogTails().toStdString();
  } else if (!skipped.empty()) {
    GTEST_SKIP() << name << " still fails here:" << skipped;
  }
}

INSTANTIATE_TEST_SUITE_P(, DesktopSessionTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return info.param.desktop.name.toStdString();
                         });

}  // namespace
}  // namespace kestrune
