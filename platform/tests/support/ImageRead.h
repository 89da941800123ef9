// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the QR symbol in an image of the screen (any format) with zxing-cpp.

#include <QImage>
#include <optional>
#include <string>

#include "ZxingRead.h"

namespace kestrune::testing {

// The one QR symbol in `image`; nothing when none is found.
std::optional<QrRead> ReadQr(const QImage& image);

// Just its bytes.
inline std::optional<std::string> ReadQrBytes(const QImage& image) {
  auto read = ReadQr(image);
  if (!read) return std::nullopt;
  return read->bytes;
}

}  // namespace kestrune::testing
