// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageRead.h"

#include <cstring>
#include <vector>

namespace kestrune::testing {

std::optional<QrRead> ReadQr(const QImage& image) {
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  // A picture of one pixel per module is read at several pixels per module,
  // as a camera would see it.
  if (!grey.isNull() && grey.width() < 200) {
    const int scale = 200 / grey.width() + 1;
    grey = grey.scaled(grey.width() * scale, grey.height() * scale, Qt::IgnoreAspectRatio,
                       Qt::FastTransformation);
  }
  // Rows of a QImage are padded to 4 bytes; the reader wants them packed.
  std::vector<unsigned char> packed(static_cast<std::size_t>(grey.width()) * grey.height());
  for (int y = 0; y < grey.height(); ++y) {
    std::memcpy(packed.data() + static_cast<std::size_t>(y) * grey.width(), grey.constScanLine(y),
                grey.width());
  }
  return ReadQr(packed.data(), grey.width(), grey.height());
}

}  // namespace kestrune::testing
