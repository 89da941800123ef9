#include "QrPictureMenu.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

#include "PictureImage.h"

namespace kestrune {

QrPictureMenu::QrPictureMenu(ImageBox& image, const Platform& platform)
    : image_(image), platform_(platform) {
  image_.ContextMenu = [this] { Popup(); };
}

// The window may close under an open menu or dialog (its one-minute timer
// runs on): after either, nothing of the window is touched unless it is
// still there.
void QrPictureMenu::Popup() {
  if (!image_.Picture()) return;
  const QPointer<QWidget> alive(image_.Widget());
  QMenu menu;
  QAction* copy = menu.addAction(QString::fromUtf8("复制二维码图片"));
  QAction* save = menu.addAction(QString::fromUtf8("保存二维码图片..."));
  QAction* chosen = menu.exec(QCursor::pos());
  if (!alive || !chosen) return;
  if (chosen == copy) CopyPicture();
  if (chosen == save) SavePicture();
}

void QrPictureMenu::CopyPicture() {
  if (!image_.Picture()) return;
  platform_.clipboard->SetImage(PictureToImage(*image_.Picture(), kPixelsPerModule));
}

void QrPictureMenu::SavePicture() {
  // Kept here: the window may regenerate or close while the dialog is open.
  const mdlFakeBarCode::PicturePtr picture = image_.Picture();
  const std::shared_ptr<Dialogs> dialogs = platform_.dialogs;
  if (!picture) return;
  QString path = dialogs->SaveFileName(QString::fromUtf8("保存二维码图片"),
                                       QDir::home().filePath(QString::fromUtf8("二维码.png")),
                                       QString::fromUtf8("PNG 图片 (*.png)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QLatin1String(".png");
  if (!PictureToImage(*picture, kPixelsPerModule).save(path, "PNG")) {
    dialogs->MsgBox(QString::fromUtf8("二维码图片没有保存：") + path, MsgBoxButtons::Ok);
  }
}

}  // namespace kestrune
