// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalWriter.h"

#include "Raster.h"

namespace kestrune {

// Folds each pair of pixel rows into one line of half blocks, deciding both halves separately.
std::string TerminalArt(const mdlFakeBarCode::Picture& picture, bool invert) {
  std::string out;
  for (int y = 0; y < picture.Height(); y += 2) {
    for (int x = 0; x < picture.Width(); ++x) {
      // Without invert, a light pixel compares false with false and so becomes a block.
      const bool upper = IsDarkPixel(picture.At(x, y)) == invert;
      const bool lower = y + 1 < picture.Height() && IsDarkPixel(picture.At(x, y + 1)) == invert;
      out += upper ? (lower ? "█" : "▀") : (lower ? "▄" : " ");
    }
    out += '\n';
  }
  return out;
}

}  // namespace kestrune
