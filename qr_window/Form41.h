#pragma once
// The QR window: shows the text of Text3 as a QR code in Image1.
//
// Data flow: a writer sets Text3 (or Text2, which copies itself into Text3);
// Text3's Change runs the generation inside that setter: the text becomes
// bytes (ANSI code page 936 or UTF-8, cmb1(3)), the window's one clsQRCode
// encodes them with the version, level and mask of cmb1(0..2), and Image1
// shows the picture, sized to the client width.  The generation then
// empties the clipboard marker in Text2.  Esc, the close box and the main
// window's timer unload the window; the next reference loads a fresh one.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "Form41Design.h"
#include "Platform.h"

class clsQRCode;

namespace kestrune {

class QrPictureMenu;

class Form41 : public Form41Design {
 public:
  explicit Form41(const Platform& platform);
  ~Form41() override;

  // The generation: Command1's Click; also run by Load and Text3's Change.
  void Generate();

  // The picture's right-click menu.
  QrPictureMenu& PictureMenu() { return *pictureMenu_; }

  // Shared with the paging, printing and map commands.
  QString allcopy;
  qint16 allpage = 0;
  qint16 nowpage = 0;
  QString wz2;
  QString userid;
  QString username;

 protected:
  void Form_Resize() override;
  void Form_KeyDown(int keyCode, int shift) override;

 private:
  void Load();
  void Text3_Change();
  void Text3_GotFocus();
  void Text2_Change();
  void SizePicture();

  Platform platform_;
  std::unique_ptr<clsQRCode> qrCode_;  // made by the first generation
  std::unique_ptr<QrPictureMenu> pictureMenu_;
};

}  // namespace kestrune
