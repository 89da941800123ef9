// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test support: reading symbols back with zxing-cpp, the independent reader.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrune::testing {

struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The bytes of the QR code zxing-cpp finds in the image, or none.
std::optional<std::string> ReadQrBytes(const GreyImage& image);
// The same, with the error correction level zxing reports ("L".."H").
std::optional<std::string> ReadQrLevel(const GreyImage& image);

// Modules (true = dark, rows of `side`) as an image with a 4-module quiet
// zone and `scale` pixels per module.
GreyImage ModulesToImage(const std::vector<bool>& dark, int side, int scale);

// A binary PGM (P5, maxval 255); none when the header is not one.
std::optional<GreyImage> ParsePgm(const std::string& bytes);

// A PNG as libpng decodes it, in 8-bit grey, with the bit depth and colour
// type its header states; none when libpng cannot read it.
struct PngRead {
  GreyImage image;
  int bitDepth = 0;
  int colourType = -1;  // 0 greyscale, 3 palette, ...
};
std::optional<PngRead> ParsePng(const std::string& bytes);

}  // namespace kestrune::testing
