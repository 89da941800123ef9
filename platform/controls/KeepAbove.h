// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a top-level window transient for another, so that the window
// manager keeps it above that one; and keeps a dialog in front of all.

class QDialog;
class QWidget;

namespace kestrune {

// Call after `window` has been shown.  `owner` must be a shown top-level
// window too.
void KeepAbove(QWidget& window, QWidget& owner);

// Call before `dialog` is shown: it stays on top and, once shown, comes to
// the front with the keyboard, whichever window of the program is active,
// the always-on-top main window included.
void KeepInFront(QDialog& dialog);

}  // namespace kestrune
