// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads QR symbols with zxing-cpp, an independent decoder, so that tests
// check symbols against the standard rather than against our own code.  The
// one place that talks to zxing: picture, screen and file tests all read
// through it.

#include <optional>
#include <string>

#include "mdlFakeBarCode.h"

namespace kestrune::testing {

struct QrRead {
  std::string bytes;    // the raw bytes of the message
  std::string ecLevel;  // "L", "M", "Q" or "H"
};

// The QR symbol in a luminance raster (0 black .. 255 white), rows of
// `width` bytes; nothing when zxing finds no valid QR symbol.
std::optional<QrRead> ReadQr(const unsigned char* lum, int width, int height);

// Just its bytes.
std::optional<std::string> ReadQrBytes(const unsigned char* lum, int width, int height);

// The symbol in one of our pictures (one pixel per module, quiet zone
// included), drawn at `scale` pixels per module.
std::optional<QrRead> ReadQr(const mdlFakeBarCode::Picture& picture, int scale = 3);

// The bytes of the symbol in one of our pictures (one pixel per module,
// quiet zone included), drawn at `scale` pixels per module.
std::optional<std::string> ReadQrBytes(const mdlFakeBarCode::Picture& picture, int scale = 3);

// Whether this zxing-cpp reads a symbol that carries no data (a terminator
// and pad codewords only, a valid symbol).  From 2.2 on it takes such a
// result for no result at all, so it cannot confirm an empty message;
// tests check that symbol against qrcodegen's, module for module, and read
// it with zxing where zxing can.
bool ZxingReadsEmptyMessages();

// Whether this zxing-cpp reads every valid symbol. Before 1.4 (1.1 on
// Debian 11) it refuses some: Kanji pairs Shift JIS has no character for,
// and now and then a symbol filled to its capacity; tests of every such
// symbol are skipped there, the rest read through it all the same.
bool ZxingReadsEverySymbol();

}  // namespace kestrune::testing
