#pragma once
// Reads a picture of ours with zxing-cpp, an independent QR decoder, so that
// tests check symbols against the standard rather than against our own code.

#include <optional>
#include <string>

#include "mdlFakeBarCode.h"

namespace kestrune::testing {

// The raw bytes of the QR symbol in the picture (one pixel per module, quiet
// zone included), drawn at `scale` pixels per module; nothing when zxing
// finds no valid QR symbol.
std::optional<std::string> ReadQrBytes(const mdlFakeBarCode::Picture& picture, int scale = 3);

// The same for a luminance raster (0 black .. 255 white), rows of `width`.
std::optional<std::string> ReadQrBytes(const unsigned char* lum, int width, int height);

}  // namespace kestrune::testing
