// SPDX-License-Identifier: GPL-3.0-or-later
// tool-copy_file_path: pick a photo, its full path goes onto the clipboard.
// Started with no arguments by the QR window's photo command.

#include <QApplication>

#include "PathCopier.h"
#include "QtTexts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The file dialog's own texts in Chinese, like the program that starts it.
  kestrune::InstallChineseQtTexts();
  // The dialog is the only window; the tool outlives it to serve the path.
  QApplication::setQuitOnLastWindowClosed(false);
  kestrune::PathCopier copier;
  if (!copier.PickAndCopy()) return 0;
  return QApplication::exec();
}
