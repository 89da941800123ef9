// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureSizing.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

PictureBox PictureBoxFor(double clientWidth) {
  // nearbyint rounds in the current mode, which is to nearest, ties to even.
  const double w = std::nearbyint(clientWidth);
  const int side = static_cast<int>(std::clamp(w - 36.0, 0.0, 1e9));
  return {40, side, side};
}

}  // namespace kestrune
