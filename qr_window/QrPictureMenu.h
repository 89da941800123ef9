#pragma once
// The QR picture's right-click menu: copy the symbol as an image, or save it
// as a PNG file, at 8 pixels per module with its quiet zone.  Offered only
// while the picture box shows a code.

#include "ImageBox.h"
#include "Platform.h"

namespace kestrune {

class QrPictureMenu {
 public:
  static constexpr int kPixelsPerModule = 8;

  // Hooks the menu to `image`'s right button.
  QrPictureMenu(ImageBox& image, const Platform& platform);

  // "复制二维码图片": the picture onto the clipboard.
  void CopyPicture();
  // "保存二维码图片...": asks for a file and writes the picture there as PNG
  // (".png" added when the name has no suffix); says so when it cannot.
  void SavePicture();

 private:
  void Popup();

  ImageBox& image_;
  Platform platform_;
};

}  // namespace kestrune
