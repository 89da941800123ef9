// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathCopier.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace kestrune {

using namespace Qt::StringLiterals;

QString PathCopier::ImageFilter() {
  // Upper-case suffixes too: cameras write DSC_0001.JPG.
  return u"图片 (*.jpg *.jpeg *.png *.tif *.tiff *.webp *.heic *.bmp *.gif "
         u"*.JPG *.JPEG *.PNG *.TIF *.TIFF *.WEBP *.HEIC *.BMP *.GIF);;所有文件 (*)"_s;
}

QString PathCopier::StartFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}

bool PathCopier::PickAndCopy() {
  // Qt's own dialog: the same on every desktop, and it needs no portal.  It
  // stays on top: the QR window that started it is kept above Kestrune's
  // always-on-top main window, and would cover it.
  QFileDialog dialog(nullptr, u"选择照片，复制其文件路径"_s, StartFolder(), ImageFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return false;
  const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());

  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(fullPath, QClipboard::Clipboard);
  if (clipboard->supportsSelection()) clipboard->setText(fullPath, QClipboard::Selection);

  QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
    if (!clipboard->ownsClipboard()) QCoreApplication::quit();
  });
  keepTimer_.setSingleShot(true);
  keepTimer_.setInterval(kKeepMinutes * 60 * 1000);
  QObject::connect(&keepTimer_, &QTimer::timeout, [] { QCoreApplication::quit(); });
  keepTimer_.start();
  return true;
}

}  // namespace kestrune
