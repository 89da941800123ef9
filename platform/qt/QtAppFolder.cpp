// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtAppFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kestrune {

QString QtAppFolder::Path() {
  return QCoreApplication::applicationDirPath();
}

bool QtAppFolder::FileExists(const QString& path) {
  return QFileInfo(path).isFile();
}

// The loop returns from exec() and main() destroys the windows without asking
// them: a window whose close is refused must not be able to keep the
// program alive here.
void QtAppFolder::End() {
  QCoreApplication::exit(0);
}

}  // namespace kestrune
