// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon, drawn in code so that the window, the desktop entry
// and the package all show the same picture without an image file to ship
// or load: a QR finder pattern and a lightning bolt on a dark blue tile.

#include <QIcon>
#include <QImage>

namespace kestrune {

// The icon at size x size pixels, transparent outside its rounded tile.
QImage DrawKestruneIcon(int size);

// The icon at the usual sizes, for the windows.
QIcon KestruneIcon();

}  // namespace kestrune
