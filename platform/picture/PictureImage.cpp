// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureImage.h"

#include <algorithm>
#include <cstring>

namespace kestrune {

ModuleImage MakeModuleImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  // All holders share this one image; the const type keeps them from changing it under each other.
  return std::make_shared<const QImage>(image.convertToFormat(QImage::Format_Grayscale8));
}

QImage ScaleModules(const QImage& modules, int scale, QImage::Format format) {
  const int width = modules.width();
  const int height = modules.height();
  if (scale < 1 || modules.isNull()) return QImage();
  if (format != QImage::Format_Grayscale8 && format != QImage::Format_RGB32) return QImage();
  // Guarantees one byte per module, so source[x] below is right for any input format.
  const QImage grey = modules.convertToFormat(QImage::Format_Grayscale8);
  QImage image(width * scale, height * scale, format);
  if (image.isNull()) return image;  // too large to allocate
  // Includes the padding that aligns rows to 4 bytes: 5 modules at scale 3 in grey take 15 bytes,
  // but the row has 16.
  const std::size_t rowBytes = static_cast<std::size_t>(image.bytesPerLine());
  for (int y = 0; y < height; ++y) {
    const uchar* source = grey.constScanLine(y);
    uchar* row = image.scanLine(y * scale);
    if (format == QImage::Format_Grayscale8) {
      for (int x = 0; x < width; ++x) {
        std::memset(row + static_cast<std::size_t>(x) * scale, source[x], scale);
      }
    } else {
      auto* pixels = reinterpret_cast<QRgb*>(row);
      for (int x = 0; x < width; ++x) {
        std::fill_n(pixels + static_cast<std::size_t>(x) * scale, scale,
                    qRgb(source[x], source[x], source[x]));
      }
    }
    // Only the first pixel row of each module row is drawn; the rest are copies. For y = 2 at
    // scale 3, row 6 is copied to 7 and 8.
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(image.scanLine(y * scale + copy), row, rowBytes);
    }
  }
  return image;
}

int FitScale(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return 0;
  // Integer division rounds down, and the tighter side decides: 29 x 29 in 200 x 120 gives min(6,
  // 4) = 4.
  return std::min(boxWidth / width, boxHeight / height);
}

}  // namespace kestrune
