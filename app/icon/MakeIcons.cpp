// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon as PNG files for the desktop's icon theme:
// <folder>/<n>x<n>/kestrune.png for each size given after the folder.

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "KestruneIcon.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s folder size...\n", argv[0]);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (int i = 2; i < argc; ++i) {
    const int size = QByteArray(argv[i]).toInt();
    const QString sized = u"%1x%1"_s.arg(size);
    if (size <= 0 || !folder.mkpath(sized) ||
        !kestrune::DrawKestruneIcon(size).save(folder.filePath(sized + "/kestrune.png"), "PNG")) {
      std::fprintf(stderr, "cannot write the %s icon\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
