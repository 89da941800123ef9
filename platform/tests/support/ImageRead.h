#pragma once
// Reads the QR symbol in an image of the screen (any format) with zxing-cpp.

#include <QImage>
#include <optional>
#include <string>

namespace kestrune::testing {

struct QrRead {
  std::string bytes;    // the raw bytes of the message
  std::string ecLevel;  // "L", "M", "Q" or "H"
};

// The one QR symbol in `image`; nothing when none is found.
std::optional<QrRead> ReadQr(const QImage& image);

// Just its bytes.
inline std::optional<std::string> ReadQrBytes(const QImage& image) {
  auto read = ReadQr(image);
  if (!read) return std::nullopt;
  return read->bytes;
}

}  // namespace kestrune::testing
