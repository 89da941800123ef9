#include "ImageRead.h"

#include <ZXing/ReadBarcode.h>

#include <cstring>
#include <vector>

namespace kestrune::testing {

std::optional<QrRead> ReadQr(const QImage& image) {
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  // Rows of a QImage are padded to 4 bytes; the reader wants them packed.
  std::vector<unsigned char> packed(static_cast<std::size_t>(grey.width()) * grey.height());
  for (int y = 0; y < grey.height(); ++y) {
    std::memcpy(packed.data() + static_cast<std::size_t>(y) * grey.width(), grey.constScanLine(y),
                grey.width());
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(packed.data(), grey.width(), grey.height(), ZXing::ImageFormat::Lum), hints);
  if (!result.isValid()) return std::nullopt;
  const auto& bytes = result.bytes();
  QrRead read;
  read.bytes.assign(bytes.begin(), bytes.end());
  for (wchar_t c : result.ecLevel()) read.ecLevel += static_cast<char>(c);
  return read;
}

}  // namespace kestrune::testing
