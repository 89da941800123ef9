// SPDX-License-Identifier: GPL-3.0-or-later
#include "SymbolImage.h"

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

QImage Modules(const mdlFakeBarCode::Picture& picture) {
  if (picture.Width() <= 0 || picture.Height() <= 0) return QImage();
  QImage image(picture.Width(), picture.Height(), QImage::Format_Grayscale8);
  if (image.isNull()) return image;
  for (int y = 0; y < picture.Height(); ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < picture.Width(); ++x) row[x] = Grey(picture.At(x, y));
  }
  return image;
}

}  // namespace

ModuleImage SymbolModules(const mdlFakeBarCode::PicturePtr& picture) {
  return picture ? MakeModuleImage(Modules(*picture)) : nullptr;
}

QImage PictureToImage(const mdlFakeBarCode::Picture& picture, int scale) {
  return ScaleModules(Modules(picture), scale);
}

}  // namespace kestrune
