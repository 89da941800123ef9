// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the QR window puts its picture box for a given client width.

namespace kestrune {

struct PictureBox {
  int top;
  int width;
  int height;
};

// For a client area `clientWidth` twips wide: w = clientWidth rounded to a
// whole number (halves to the even neighbour); Top 40, Width = Height =
// w - 36, or 0 when the client area is narrower than 36 twips.
PictureBox PictureBoxFor(double clientWidth);

}  // namespace kestrune
