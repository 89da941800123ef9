// SPDX-License-Identifier: GPL-3.0-or-later
#include "QrReader.h"

#include <png.h>

#include <cctype>

#include "ZxingRead.h"

namespace kestrune::testing {

// Not a recursion: the three arguments select the overload on raw pixels, which expects rows
// without padding, as GreyImage stores them.
std::optional<std::string> ReadQrBytes(const GreyImage& image) {
  return testing::ReadQrBytes(image.pixels.data(), image.width, image.height);
}

std::optional<std::string> ReadQrLevel(const GreyImage& image) {
  auto read = testing::ReadQr(image.pixels.data(), image.width, image.height);
  // No symbol found gives none, so a caller can tell that from a wrong level.
  if (!read) return std::nullopt;
  return read->ecLevel;
}

GreyImage ModulesToImage(const std::vector<bool>& dark, int side, int scale) {
  GreyImage image;
  // Four quiet modules on each side add 8: a side of 21 at scale 4 gives (21 + 8) × 4 = 116
  // pixels.
  image.width = image.height = (side + 8) * scale;
  // Everything starts white, so only dark modules need drawing and the quiet zone is already done.
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (!dark[static_cast<std::size_t>(y) * side + x]) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          // Module (0, 0) at scale 4 starts at row 16, column 16, which is index 16 × 116 + 16 =
          // 1872 for side 21.
          image.pixels[static_cast<std::size_t>((y + 4) * scale + dy) * image.width +
                       (x + 4) * scale + dx] = 0;
        }
      }
    }
  }
  return image;
}

std::optional<GreyImage> ParsePgm(const std::string& bytes) {
  std::size_t pos = 0;
  // Skips whitespace, then reads digits from pos onward; none when no digit follows, so a header
  // with a "#" comment is refused.
  auto number = [&]() -> std::optional<int> {
    while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    int value = 0;
    const std::size_t start = pos;
    while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
      value = value * 10 + (bytes[pos++] - '0');
    }
    if (pos == start) return std::nullopt;
    return value;
  };
  if (bytes.compare(0, 2, "P5") != 0) return std::nullopt;
  pos = 2;
  // Declarators are evaluated left to right, which the shared pos relies on.
  const auto w = number(), h = number(), maxval = number();
  // A missing maxval also compares unequal to 255, so it needs no test of its own.
  if (!w || !h || maxval != 255 || pos >= bytes.size()) return std::nullopt;
  ++pos;  // the one whitespace byte before the raster
  GreyImage image{*w, *h, {}};
  // The raster must fill the rest exactly: a 3 × 2 image needs 6 bytes, and trailing data is
  // refused too.
  if (bytes.size() - pos != static_cast<std::size_t>(*w) * *h) return std::nullopt;
  image.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
  return image;
}

std::optional<PngRead> ParsePng(const std::string& bytes) {
  // The IHDR chunk always comes first: signature 8, length 4, type 4, width
  // 4, height 4, then bit depth and colour type.
  if (bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
  PngRead read;
  read.bitDepth = static_cast<unsigned char>(bytes[24]);
  read.colourType = static_cast<unsigned char>(bytes[25]);

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  // Set after the header is read, because that call fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it.
  png.format = PNG_FORMAT_GRAY;
  read.image.width = static_cast<int>(png.width);
  read.image.height = static_cast<int>(png.height);
  read.image.pixels.resize(PNG_IMAGE_SIZE(png));
  // A row stride of 0 packs the rows tightly.
  if (!png_image_finish_read(&png, nullptr, read.image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return read;
}

}  // namespace kestrune::testing
