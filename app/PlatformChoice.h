#pragma once
// Which window system the program talks to.

namespace kestrune {

// Call before the QApplication exists.  On a Wayland desktop, runs the
// program through XWayland: Wayland lets no client place or stack its own
// windows, and the main window must stay on top and dock itself at the
// screen's edge.  A platform the user named (other than Wayland) is kept.
void PreferX11OnWayland();

}  // namespace kestrune
