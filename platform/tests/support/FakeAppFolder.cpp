// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeAppFolder.h"

#include <QFile>

namespace kestrune {

// Makes and removes files in the temporary folder; putting a name that exists empties that file.
void FakeAppFolder::PutFile(const QString& name) {
  QFile file(folder_.filePath(name));
  file.open(QIODevice::WriteOnly);
}

void FakeAppFolder::RemoveFile(const QString& name) {
  QFile::remove(folder_.filePath(name));
}

}  // namespace kestrune
