// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An X display of the test's own: Xvfb on a display number checked free
// (no lock file, no socket in the folder or in the abstract namespace),
// started there and waited for until it answers as the server this object
// started, and the programs the test starts on it, a window manager among
// them.  Nothing ever falls back to :0 or to the caller's DISPLAY: when the
// server did not start, Ok() is false, Error() says why, and no program is
// started.  Everything started is ended by its process group when the
// display goes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace kestrune::testing {

class XvfbDisplay {
 public:
  // The screen: 1280 x 800 pixels, 24 bits, 96 DPI unless told otherwise;
  // every test and the measuring tool share these.
  struct Screen {
    int width = 1280;
    int height = 800;
    int dpi = 96;
  };

  XvfbDisplay();
  explicit XvfbDisplay(const Screen& screen);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool Ok() const { return !name_.isEmpty(); }
  bool ServerRunning() const { return server_.state() == QProcess::Running; }
  const QString& Name() const { return name_; }  // ":N", "" when not Ok()
  // Why the server or the last window manager did not start; "" when they did.
  const QString& Error() const { return error_; }
  // The environment of a program on this display (xcb, not offscreen):
  // HOME and the XDG folders (config, data, cache, state, runtime) are the
  // display's own, under Home(), so that nothing of the user's settings (a
  // ~/.config/kwinrc) changes what a window manager or the program does,
  // and nothing of theirs is left in the user's.
  QProcessEnvironment Environment() const;
  // That home folder; "" when it could not be made.
  QString Home() const;
  // Sets a variable of that environment for every program started later.
  void SetVariable(const QString& name, const QString& value);

  // Starts `program` on the display; it is ended with the display.  Without
  // a display the process returned is never started (NotRunning).
  QProcess& Start(const QString& program, const QStringList& arguments = {});
  // Runs a tool to its end (up to timeoutMs) and returns its output; ""
  // when it fails or there is no display.
  QByteArray Run(const QString& program, const QStringList& arguments, int timeoutMs = 15000);

  // The id of the first visible window whose name matches `pattern`
  // (xdotool's search), waiting up to timeoutMs; "" when none came.  A
  // frame that the window manager titled like the window it holds (mutter
  // 48 draws its frames in a client of its own) is passed over for that
  // window.
  QString WaitForWindow(const QString& pattern, int timeoutMs);

  // Starts a window manager, "openbox", "mutter", "kwin_x11", "xfwm4",
  // "marco", "muffin" (all but openbox under a D-Bus session of their
  // own) or the tiling "i3" (with a configuration of its own), and waits
  // up to timeoutMs until it manages the screen: it owns the WM_S0
  // selection and its _NET_SUPPORTING_WM_CHECK window names itself.  One
  // that ends before that is started once more.  False (Error() says why)
  // when it is not installed, ended twice, or never got there.
  bool StartWindowManager(const QString& name, int timeoutMs = 30000);
  // Puts a panel on the screen as desktops have them: a grey dock window
  // at (x, y), width x height pixels, that keeps the edge it stands on from
  // other windows (_NET_WM_STRUT_PARTIAL), so that the window manager takes
  // it out of the work area.  It stays until the display goes.  False when
  // there is no display.
  bool AddPanel(int x, int y, int width, int height);
  // Whether a window manager manages the screen now, as above.
  bool WindowManagerReady();
  // What it has not done yet ("nobody owns WM_S0", ...), "" once it has.
  QString WindowManagerState();

 private:
  bool StartServer(int number, const Screen& screen);

  QProcess server_;
  QString name_;
  QString error_;
  QProcessEnvironment extra_;
  std::unique_ptr<QTemporaryDir> home_;
  std::vector<std::unique_ptr<QProcess>> started_;
  // The panels' own connection: they go with it.
  xcb_connection_t* panels_ = nullptr;
};

}  // namespace kestrune::testing
