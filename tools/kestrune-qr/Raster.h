// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture as an 8-bit grey raster, scaled by whole pixels per module: the
// common ground of the picture writers.

#include <cstdint>
#include <vector>

#include "mdlFakeBarCode.h"

namespace kestrune {

// Grey levels of the picture's pixel values.
inline constexpr std::uint8_t kGreyOfWhite = 255;
inline constexpr std::uint8_t kGreyOfBlack = 0;
inline constexpr std::uint8_t kGreyOfGrey = 128;

// A finished symbol holds only white and black; grey (an unfinished matrix)
// counts as light wherever a writer has only two colours.
inline bool IsDarkPixel(std::uint8_t value) {
  return value != mdlFakeBarCode::kWhite && value != mdlFakeBarCode::kGrey;
}

struct GreyRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows from the top, `width` bytes each
};

// Every picture pixel becomes a scale x scale square (scale >= 1).
GreyRaster ScaledGrey(const mdlFakeBarCode::Picture& picture, int scale);

// The encoder's picture (the symbol inside a quiet zone of
// kEncoderMargin modules) with `margin` light modules around the symbol
// instead; margin >= 0.
inline constexpr int kEncoderMargin = 4;
mdlFakeBarCode::Picture WithMargin(const mdlFakeBarCode::Picture& picture, int margin);

}  // namespace kestrune
