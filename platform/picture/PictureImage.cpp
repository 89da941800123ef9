#include "PictureImage.h"

#include <algorithm>
#include <cstring>

namespace kestrune {

namespace {

uchar Grey(std::uint8_t value) {
  switch (value) {
    case mdlFakeBarCode::kWhite:
      return 255;
    case mdlFakeBarCode::kGrey:
      return 128;
    default:
      return 0;
  }
}

}  // namespace

QImage PictureToImage(const mdlFakeBarCode::Picture& picture, int scale) {
  const int width = picture.Width();
  const int height = picture.Height();
  if (scale < 1 || width <= 0 || height <= 0) return QImage();
  QImage image(width * scale, height * scale, QImage::Format_Grayscale8);
  if (image.isNull()) return image;  // too large to allocate
  for (int y = 0; y < height; ++y) {
    uchar* row = image.scanLine(y * scale);
    for (int x = 0; x < width; ++x) {
      std::memset(row + static_cast<std::size_t>(x) * scale, Grey(picture.At(x, y)), scale);
    }
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(image.scanLine(y * scale + copy), row, static_cast<std::size_t>(width) * scale);
    }
  }
  return image;
}

int FitScale(int width, int height, int boxWidth, int boxHeight) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return 0;
  return std::min(boxWidth / width, boxHeight / height);
}

}  // namespace kestrune
