// SPDX-License-Identifier: GPL-3.0-or-later
#include "Raster.h"

#include <algorithm>

namespace kestrune {

// Derives new pixel data from a picture and leaves the picture itself unchanged. ScaledGrey
// enlarges it into grey bytes, while WithMargin swaps the quiet zone at one pixel per module.
// WithMargin has to come before any scaling, because it cuts off kEncoderMargin unscaled modules.
GreyRaster ScaledGrey(const mdlFakeBarCode::Picture& picture, int scale) {
  scale = std::max(scale, 1);
  GreyRaster raster;
  raster.width = picture.Width() * scale;
  raster.height = picture.Height() * scale;
  raster.pixels.resize(static_cast<std::size_t>(raster.width) * raster.height);
  for (int y = 0; y < picture.Height(); ++y) {
    std::uint8_t* row = &raster.pixels[static_cast<std::size_t>(y) * scale * raster.width];
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t v = picture.At(x, y);
      const std::uint8_t grey = v == mdlFakeBarCode::kWhite  ? kGreyOfWhite
                                : v == mdlFakeBarCode::kGrey ? kGreyOfGrey
                                                             : kGreyOfBlack;
      std::fill_n(row + static_cast<std::size_t>(x) * scale, scale, grey);
    }
    // The row above is complete by now, so the other scale - 1 rows are plain copies.
    for (int r = 1; r < scale; ++r)
      std::copy_n(row, raster.width, row + static_cast<std::size_t>(r) * raster.width);
  }
  return raster;
}

mdlFakeBarCode::Picture WithMargin(const mdlFakeBarCode::Picture& picture, int margin) {
  const int side = std::max(picture.Width() - 2 * kEncoderMargin, 0);
  const int width = side + 2 * margin;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * width, mdlFakeBarCode::kWhite);
  for (int y = 0; y < side; ++y) {
    const std::uint8_t* from =
        &picture.Pixels()[static_cast<std::size_t>(y + kEncoderMargin) * picture.Width() +
                          kEncoderMargin];
    std::copy_n(from, side, &pixels[static_cast<std::size_t>(y + margin) * width + margin]);
  }
  return mdlFakeBarCode::Picture(width, width, std::move(pixels));
}

}  // namespace kestrune
