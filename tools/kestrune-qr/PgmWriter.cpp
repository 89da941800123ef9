// SPDX-License-Identifier: GPL-3.0-or-later
#include "PgmWriter.h"

#include "Raster.h"

namespace kestrune {

// Writes the text header and then appends the bytes of ScaledGrey unchanged, as its rows already
// run from the top without padding.
std::string PgmImage(const mdlFakeBarCode::Picture& picture, int scale) {
  const GreyRaster raster = ScaledGrey(picture, scale);
  std::string out =
      "P5\n" + std::to_string(raster.width) + " " + std::to_string(raster.height) + "\n255\n";
  out.append(raster.pixels.begin(), raster.pixels.end());
  return out;
}

}  // namespace kestrune
