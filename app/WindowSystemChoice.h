// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which window system the program talks to, and what it says when there is
// none.

#include <QByteArray>

namespace kestrune {

// Call before the QApplication exists.  On a Wayland desktop, runs the
// program through XWayland: Wayland lets no client place or stack its own
// windows, and the main window must stay on top and dock itself at the
// screen's edge.  A platform the user named (other than Wayland) is kept.
// Returns the line that tells a user who named Wayland why they get X11
// ("" when there is nothing to tell); the caller prints it.
QByteArray PreferX11OnWayland();

// Call before the QApplication exists, and EndDisplayWatch once it does.
// Until then, a window system that cannot be reached (no DISPLAY, a display
// that refuses the connection) ends the program with one line on standard
// error and status 1, instead of Qt's abort.
void WatchForMissingDisplay();
void EndDisplayWatch();

}  // namespace kestrune
