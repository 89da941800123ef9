// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window asks of the window manager about workspaces and the
// desktop (the EWMH hints of X11; nothing elsewhere).

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

namespace kestrune {

// Puts `window` on every workspace, so that switching workspace never leaves
// it behind: sticky (_NET_WM_STATE_STICKY, which xfwm4 needs: it takes a
// _NET_WM_DESKTOP of 0xFFFFFFFF for its last workspace) and on desktop
// 0xFFFFFFFF for the others.  Call before each show: the hints are read
// when the window is mapped, and asked of the window manager again for a
// window already shown.
void ShowOnAllWorkspaces(QWidget& window);

// Ends the window manager's show-desktop mode if it is on, so that a
// window shown now is really seen instead of being hidden with the rest.
void EndShowingDesktop();

// True while the window manager shows the desktop (_NET_SHOWING_DESKTOP);
// always false off X11.
bool ShowingDesktop();

// True while a window manager manages the screen (it owns WM_S0); always
// true off X11.
bool WindowManagerRunning();

// What the X server and the window manager say of `window`, as it is; none
// off X11.
struct WindowMapState {
  bool mapped = false;    // the window itself
  bool viewable = false;  // and every window round it
  bool iconic = false;    // WM_STATE iconic
  bool hidden = false;    // _NET_WM_STATE_HIDDEN
};
std::optional<WindowMapState> ReadMapState(QWidget& window);

// True when the screen shows `window`: mapped inside a mapped frame, and
// neither iconic nor hidden for the window manager; always true off X11.
bool ViewableOnScreen(QWidget& window);

// The decorations the window manager has put round `window`
// (_NET_FRAME_EXTENTS); none off X11 or before it has framed the window.
std::optional<QMargins> FrameExtents(QWidget& window);

// Where the X server has the client area of `window` now, relative to the
// screen; none off X11.
std::optional<QPoint> ClientOnScreen(QWidget& window);

// Asks the window manager to put the client area's top-left corner at
// `client` (_NET_MOVERESIZE_WINDOW with static gravity: no window manager
// reads that as anything but the client's own corner).
void MoveClientTo(QWidget& window, QPoint client);

// Asks the window manager to bring `window` back from minimised and make it
// active, as a task bar click does (_NET_ACTIVE_WINDOW from a pager): mutter
// keeps a minimised window mapped, so mapping it again asks nothing, and it
// may take an application's own activation for focus stealing.
void ActivateAsTaskBar(QWidget& window);

// Drops WM_TRANSIENT_FOR from `window` (Qt's transient parent stays): a
// window manager minimises the windows that belong to a window together
// with it.
void ReleaseFromOwner(QWidget& window);

}  // namespace kestrune
