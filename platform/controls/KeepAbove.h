// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a top-level window transient for another, so that the window
// manager keeps it above that one.

class QWidget;

namespace kestrune {

// Call after `window` has been shown.  `owner` must be a shown top-level
// window too.
void KeepAbove(QWidget& window, QWidget& owner);

}  // namespace kestrune
