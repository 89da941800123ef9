// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole desktop session of the test's own, as a user logs into one: its
// own Xvfb (1920 x 1200), HOME and XDG folders, XDG_RUNTIME_DIR and D-Bus
// session bus, where the desktop needs them a private system bus with
// logind (and upower) played by python3-dbusmock, then the desktop's
// programs (window manager, shell, panels) started in order and waited for
// until they manage the screen and have made room for their panels.
//
// Desktops start daemons that leave the process they came from (activated
// on the session bus, or started by a session manager), so every program
// of the session carries a tag in its environment; ending the session ends
// every process that carries it, whoever its parent is, and then the
// display.  Each program writes its output to a log file of the session,
// never to a pipe of the test: a daemon holding the pipe would keep the
// test's runner waiting.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>

#include "XvfbDisplay.h"

namespace kestrune::testing {

class DesktopSession {
 public:
  struct Desktop {
    QString name;            // names the tag and the log files: "gnome", "plasma", ...
    QString currentDesktop;  // XDG_CURRENT_DESKTOP; "" for none
    // Shell command lines started one after the other, in the session's
    // environment ($HOME and the XDG variables set), each in the
    // background; "" for a session of no program at all.
    QStringList programs;
    QStringList needs;          // executables that must be installed
    bool systemBus = false;     // logind and upower on a private system bus
    bool windowManager = true;  // wait until one manages the screen
    bool panel = false;         // wait until the work area leaves room for a panel
    QList<std::pair<QString, QString>> variables;  // more of the environment
  };

  explicit DesktopSession(Desktop desktop);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // The first of the desktop's executables that is not installed, or "".
  QString Missing() const;

  // Starts the buses and the desktop and waits up to timeoutMs for it; false
  // when it did not get there (Error() says why, with the ends of the logs).
  bool Start(int timeoutMs = 60000);
  const QString& Error() const { return error_; }

  // The session's display; programs started on it carry the session's
  // environment and tag, and end with it.
  XvfbDisplay& Display() { return display_; }
  const Desktop& Which() const { return desktop_; }
  QString Home() const;

  // What the screen shows now, as a user sees it: the root window with
  // everything a compositor draws (import -window root); null when it
  // could not be taken.
  QImage Screenshot();
  // One window's own contents, wherever it stands (import -window ID).
  QImage WindowImage(const QString& window);

  // The numbers of a CARDINAL, ATOM or WINDOW property ("" window: the
  // root), and the number of an atom.
  QList<long> Cardinals(const QString& window, const char* property);
  long Atom(const char* name);
  // Where a window's own area stands on the screen (its frame left out);
  // empty when the window is gone.
  QRect Geometry(const QString& window);
  // The work area of the current workspace (_NET_WORKAREA), or the whole
  // screen when the window manager sets none.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Area WorkArea();

  // Whether another client has grabbed the keyboard now (a window switcher
  // open under Alt+Tab, a menu): a grab of ours is refused.
  bool KeyboardGrabbed();

  // The processor time the session's processes have used so far, in clock
  // ticks: a desktop still loading its wallpaper or panels is busy.
  long long CpuTicks() const;

  // The last lines of every log of the session, for a failure message.
  QString LogTails(int bytesEach = 600) const;

  // Ends every process carrying the session's tag (TERM, then KILL after
  // 3 s), then the display.  The destructor does it too.
  void End();
  // The processes whose environment holds KESTRUNE_SESSION_TAG=tag.
  static QList<qint64> TaggedProcesses(const QString& tag);

 private:
  bool StartBuses(int timeoutMs);
  bool WaitForDesktop(int timeoutMs);
  void Fail(const QString& why);
  QString Logs() const;

  Desktop desktop_;
  QTemporaryDir root_;
  QString tag_;
  XvfbDisplay display_;
  QString error_;
  bool ended_ = false;
};

}  // namespace kestrune::testing
