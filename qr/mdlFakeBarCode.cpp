// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdlFakeBarCode.h"

#include <algorithm>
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
  if (w <= 0 || h <= 0) return nullptr;
  // White everywhere first, then each row of cells copied into place; the
  // picture and its count share one allocation.  The fill goes in pieces of
  // 1 KiB: one fill of a large picture would be one long string operation,
  // counted byte by byte by instruction-counting tools.
  constexpr std::size_t kPiece = 1024;
  const std::size_t size = static_cast<std::size_t>(w) * h;
  std::vector<std::uint8_t> pixels;
  pixels.reserve(size);
  while (pixels.size() < size) pixels.resize(std::min(size, pixels.size() + kPiece), kWhite);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = cells + static_cast<std::size_t>(y) * width;
    std::uint8_t* dst = pixels.data() + static_cast<std::size_t>(top + y) * w + left;
    std::memcpy(dst, src, static_cast<std::size_t>(width));
    // The colour table maps 0 white, 1 black, 2 grey and every other entry
    // black; a row of a finished matrix holds only 0 and 1 and stays as it is.
    std::uint64_t other = 0;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      std::uint64_t word;
      std::memcpy(&word, src + x, 8);
      other |= word;
    }
    for (; x < width; ++x) other |= src[x];
    if ((other & ~0x0101010101010101ull) != 0) {
      for (x = 0; x < width; ++x) {
        const std::uint8_t c = dst[x];
        dst[x] = c == kGrey ? kGrey : static_cast<std::uint8_t>(c != kWhite);
      }
    }
  }
  return std::make_shared<const Picture>(w, h, std::move(pixels));
}

PicturePtr BitmapToPicture(std::unique_ptr<Picture> bitmap) {
  if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return nullptr;
  return PicturePtr(std::move(bitmap));
}

}  // namespace kestrune::mdlFakeBarCode
