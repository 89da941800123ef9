// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdlFakeBarCode.h"

#include <cstring>

namespace kestrune::mdlFakeBarCode {

PicturePtr MatrixToPicture(const std::uint8_t* cells, int width, int height, int left, int top,
                           int right, int bottom) {
  if (cells == nullptr || width < 0 || height < 0 || left < 0 || top < 0 || right < 0 ||
      bottom < 0) {
    return nullptr;
  }
  const int w = width + left + right;
  const int h = height + top + bottom;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h, kWhite);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = cells + static_cast<std::size_t>(y) * width;
    std::uint8_t* dst = &pixels[static_cast<std::size_t>(y + top) * w + left];
    // The colour table maps 0 white, 1 black, 2 grey and every other entry
    // black; a row of a finished matrix holds only 0 and 1 and is copied.
    std::uint8_t other = 0;
    for (int x = 0; x < width; ++x) other |= src[x];
    if ((other & ~1) == 0) {
      std::memcpy(dst, src, static_cast<std::size_t>(width));
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const std::uint8_t c = src[x];
      dst[x] = c == kGrey ? kGrey : static_cast<std::uint8_t>(c != kWhite);
    }
  }
  return BitmapToPicture(std::make_unique<Picture>(w, h, std::move(pixels)));
}

PicturePtr BitmapToPicture(std::unique_ptr<Picture> bitmap) {
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return nullptr;
  return PicturePtr(std::move(bitmap));
}

}  // namespace kestrune::mdlFakeBarCode
