// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a window asks of the window manager about workspaces and the
// desktop (the EWMH hints of X11; nothing elsewhere).

class QWidget;

namespace kestrune {

// Puts `window` on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF), so that
// switching workspace never leaves it behind.  Call before each show: the
// hint is read when the window is mapped, and asked of the window manager
// again for a window already shown.
void ShowOnAllWorkspaces(QWidget& window);

// Ends the window manager's show-desktop mode if it is on, so that a
// window shown now is really seen instead of being hidden with the rest.
void EndShowingDesktop();

// True while the window manager still manages `window` after the program
// withdrew it (its WM_STATE is still there): mapped again before the window
// manager has let it go, the window would stay withdrawn.
bool StillManaged(QWidget& window);

// True when the X server shows `window` (mapped, and inside a mapped frame);
// always true off X11.
bool ViewableOnScreen(QWidget& window);

}  // namespace kestrune
