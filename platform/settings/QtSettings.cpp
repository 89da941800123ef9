// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "IniText.h"

namespace kestrune {

using namespace Qt::StringLiterals;

namespace {

// Reading walks files_ in order and the first file holding the key decides, while writing touches
// only the front entry. Both constructors leave at least one path in the list, which SetValue
// relies on.
const QString kFile = u"kestrune/kestrune.conf"_s;

}  // namespace

// The generic configuration locations are $XDG_CONFIG_HOME (~/.config)
// first, then each of $XDG_CONFIG_DIRS (/etc/xdg).
QtSettings::QtSettings() {
  for (const QString& folder :
       QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    files_ << QDir(folder).filePath(kFile);
  }
  const QString user =
      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(kFile);
  // The user's path is normally in the list already; removing it first keeps it listed once.
  files_.removeAll(user);
  files_.prepend(user);
}

QtSettings::QtSettings(const QString& fileName) : files_{fileName} {}

QString QtSettings::Value(const QString& key, const QString& fallback) {
  for (const QString& path : files_) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    // A key present with an empty value counts as found, hiding later files and the fallback.
    if (const std::optional<QString> value = IniValue(file.readAll(), key)) return *value;
  }
  return fallback;
}

void QtSettings::SetValue(const QString& key, const QString& value) {
  const QString& path = files_.front();
  QByteArray text;
  {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) text = file.readAll();
  }
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return;
  // The old file stays in place until commit().
  out.write(WithIniValue(text, key, value));
  out.commit();
}

}  // namespace kestrune
